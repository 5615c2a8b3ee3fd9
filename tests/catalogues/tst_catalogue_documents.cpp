/*
 * Builds three catalogue lists (services, goods and subscription types) into spreadsheets through
 * a SavingDocumentSink that writes to a temporary directory. Each sheet is read back with
 * XlsxCells to check band order, cell texts and bold. Each test sets up its own TestDatabase and
 * TDM, fills the catalogues through the same calls the salon uses, and prints once or twice. Rows
 * 1 to 4 are title bands, so catalogue rows start at row 5. The local line helper reads one such
 * row from column B to a given last column.
 */
#include "catalogues/goods_catalogue.h"
#include "catalogues/goods_list_document.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/service_list_document.h"
#include "catalogues/subscription_list_document.h"
#include "catalogues/subscription_types.h"
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/reports/document_sink.h"
#include "support/salon_rows.h"

#include "support/gtest_qt.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using SalonRows::receipt;
using SalonRows::writeOff;

namespace {

// Reads one row's texts from column B up to lastColumn, one entry per column. Only the first
// letter of lastColumn is used, so columns past Z cannot be reached. For row 6 and "H" it returns
// the seven texts of B6 to H6.
QStringList line(const XlsxCells &sheet, int row, const QString &lastColumn)
{
    QStringList values;
    for (QChar column = 'B'; column <= lastColumn.at(0); column = QChar(column.unicode() + 1))
        values << sheet.text(QString(column) + QString::number(row));
    return values;
}

} // namespace

TEST(CatalogueDocuments, ServicesInTreeOrderWithGroupsInBold)
{
    TestDatabase t;
    Database &db = t.db();
    TDM dm(db);
    QTemporaryDir out;
    // Printed files go into the temporary directory, which is removed when out is destroyed at the
    // end of the test.
    SavingDocumentSink sink(out.path());
    // The organisation name saved here is what B1 of the sheet shows.
    OrganisationDetails::save(db, {{"NAME", "Салон «Лотос»"}});

    // Made in an order unlike the tree's: the list follows the tree.
    const qint64 hair = ServiceCatalogue::addGroup(db, -1, "Волосы");
    ServiceData manicure;
    manicure.KOD_TOP = -1;
    manicure.SERVICENAME = "Маникюр";
    manicure.SERVICETIME = 3600;
    manicure.SERVICEPRICE = Money::fromRoubles(900);
    const qint64 manicureKod = ServiceCatalogue::addService(db, manicure);
    ServiceData cut;
    cut.KOD_TOP = hair;
    cut.SERVICENAME = "Стрижка женская";
    // 5400 seconds is printed as 01:30:00 in column D.
    cut.SERVICETIME = 5400;
    cut.SERVICESUMMA = Money::fromUnits(3'005'000);   // 300,50
    cut.SERVICEPRICE = Money::fromRoubles(1250);
    cut.SERVICEPRSALARY = 40;
    const qint64 cutKod = ServiceCatalogue::addService(db, cut);
    const qint64 colouring = ServiceCatalogue::addGroup(db, hair, "Окрашивание");
    // Copies cut, so roots keeps its time, prices and percent under another group and name.
    ServiceData roots = cut;
    roots.KOD_TOP = colouring;
    roots.SERVICENAME = "Окрашивание корней";
    roots.SERVICECANDISCOUNT = true;
    const qint64 rootsKod = ServiceCatalogue::addService(db, roots);
    ServiceData old = cut;
    old.SERVICENAME = "Химическая завивка";
    // Added and at once removed, to show that a removed service gets no row.
    ServiceCatalogue::remove(db, ServiceCatalogue::addService(db, old));
    // Runs from 09:00 to 12:00 through March at 15 % over cut and roots, so a print at 10:00 on 10
    // March falls inside it.
    Promotions::add(db, {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {cutKod, rootsKod}});

    const XlsxCells sheet(ServiceListDocument::print(dm, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), &sink));
    // Four title bands, then the hair group, cut, the colouring group, roots, and last the
    // top-level manicure after the whole hair subtree.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Group", "Line", "Group", "Line", "Line"}));
    EXPECT_EQ(sheet.text("B1"), "Салон «Лотос»");
    // A group has only its key and name; the deleted service is not printed.
    EXPECT_EQ(line(sheet, 5, "H"), QStringList({QString::number(hair), "Волосы", "", "", "", "", ""}));
    // Columns D to H hold the time, 300.5 from the 3'005'000 units, the price 1250, the percent 40
    // and the promotion of 15 %.
    EXPECT_EQ(line(sheet, 6, "H"), QStringList({QString::number(cutKod), "Стрижка женская", "01:30:00", "300.5", "1250",
                                                "40", "Акция 15%"}));
    EXPECT_EQ(line(sheet, 7, "C"), QStringList({QString::number(colouring), "Окрашивание"}));
    EXPECT_EQ(sheet.text("C8"), "Окрашивание корней");
    // Roots is in the same promotion, but its column H carries this text instead.
    EXPECT_EQ(sheet.text("H8"), "Скидки и акции не распространяются");
    EXPECT_EQ(sheet.text("B9"), QString::number(manicureKod));
    // Only group cells are bold; the service cells in rows 6, 8 and 9 are not.
    for (const char *ref : {"B5", "C5", "C7"})
        EXPECT_TRUE(sheet.bold(ref)) << ref;
    for (const char *ref : {"B6", "C6", "C8", "C9"})
        EXPECT_FALSE(sheet.bold(ref)) << ref;

    // Out of the promotion's hours no promotion is shown.
    const XlsxCells evening(ServiceListDocument::print(dm, QDateTime(QDate(2026, 3, 10), QTime(19, 0)), &sink));
    EXPECT_EQ(evening.text("H6"), "");
}

TEST(CatalogueDocuments, GoodsWithTheirLatestDeliveryAndStock)
{
    TestDatabase t;
    Database &db = t.db();
    TDM dm(db);
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    // Sets a delivery's date in UMATERIAL directly, so deliveries can be dated apart from the
    // order they were entered in.
    auto deliveredOn = [&db](qint64 delivery, const char *day) {
        SqlQuery::run(db, "update UMATERIAL set dt = :dt where kod = :k", {{"dt", QString::fromLatin1(day)}, {"k", delivery}});
    };

    const qint64 care = GoodsCatalogue::addGroup(db, -1, "Уход");
    const qint64 shampoo = GoodsCatalogue::addGood(db, care, "Шампунь");
    GoodsCatalogue::addGood(db, -1, "Маска");
    const qint64 balm = GoodsCatalogue::addGood(db, care, "Бальзам");
    // The good's own columns are filled by nothing the salon does.
    SqlQuery::run(db, "update SMATERIAL set MATERIALKOD = 'Ш-1', MATERIALSUMMA = 10000, MATERIALPRICE = 20000");
    // The later date wins though entered first...
    const qint64 later = receipt(db, shampoo, 10, 1, Money::fromUnits(1'205'000), Money::fromRoubles(250));
    deliveredOn(later, "2026-03-05");
    // Four of the ten are written off, leaving six from this delivery.
    writeOff(db, later, shampoo, 4);
    // Three more pieces dated earlier: stock becomes 6 + 3 = 9, yet the row keeps the codes and
    // prices of the later delivery.
    deliveredOn(receipt(db, shampoo, 3, 2, Money::fromRoubles(130), Money::fromRoubles(260)), "2026-03-01");
    // ...and on one day the delivery entered last wins.
    receipt(db, balm, 1, 3, Money::fromRoubles(90), Money::fromRoubles(150));
    // Both balm deliveries keep the same date, so the one entered second gives 95 and 160, and
    // stock is 1 + 2 = 3.
    receipt(db, balm, 2, 4, Money::fromRoubles(95), Money::fromRoubles(160));

    const XlsxCells sheet(GoodsListDocument::print(dm, &sink));
    // One group band for Уход, its two goods, then Маска, which has no group.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Group", "Line", "Line", "Line"}));
    EXPECT_EQ(line(sheet, 5, "G"), QStringList({"Уход", "", "", "", "", ""}));
    EXPECT_TRUE(sheet.bold("B5"));
    EXPECT_FALSE(sheet.bold("B6"));
    EXPECT_EQ(line(sheet, 6, "G"), QStringList({"Шампунь", "ВК-1", "А-1", "120.5", "250", "9"}));
    EXPECT_EQ(line(sheet, 7, "G"), QStringList({"Бальзам", "ВК-4", "А-4", "95", "160", "3"}));
    // Never delivered: no codes or prices to show.
    EXPECT_EQ(line(sheet, 8, "G"), QStringList({"Маска", "", "", "", "", "0"}));
}

TEST(CatalogueDocuments, SubscriptionTypesOneLineEachWithoutTheirServices)
{
    TestDatabase t;
    Database &db = t.db();
    TDM dm(db);
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    OrganisationDetails::save(db, {{"NAME", "Салон «Лотос»"}});

    // Five visits of two services, the first sold for 800 a visit instead of 1000.
    SubscriptionTypes::add(db, {"Красота", 5,
                                {{"Стрижка", 3600, Money::fromRoubles(300), Money::fromRoubles(800), 40},
                                 {"Укладка", 1800, Money::fromUnits(1'005'000), Money::fromRoubles(500), 30}}});
    // A type with no services still gets its own line.
    SubscriptionTypes::add(db, {"Пустой", 2, {}});

    const XlsxCells sheet(SubscriptionListDocument::print(dm, &sink));
    // One line per type, with no band for the services inside a type.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line"}));
    EXPECT_EQ(sheet.text("B1"), "Салон «Лотос»");
    // Column D is (300 + 100.5) × 5 = 2002.5, and column E is (800 + 500) × 5 = 6500: each
    // per-visit figure summed over the lines, then multiplied by the five visits.
    EXPECT_EQ(line(sheet, 5, "E"), QStringList({"Красота", "5", "2002.5", "6500"}));
    // Only the name and visit count are compared for the empty type.
    EXPECT_EQ(line(sheet, 6, "C"), QStringList({"Пустой", "2"}));
}
