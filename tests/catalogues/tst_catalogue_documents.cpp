#include "catalogues/goods_catalogue.h"
#include "catalogues/goods_list_document.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/service_list_document.h"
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

QStringList line(const XlsxCells &sheet, int row, const QString &lastColumn)
{
    QStringList values;
    for (QChar column = 'B'; column <= lastColumn.at(0); column = QChar(column.unicode() + 1))
        values << sheet.at(QString(column) + QString::number(row));
    return values;
}

} // namespace

TEST(CatalogueDocuments, ServicesWithGroupsPricesAndPromotions)
{
    TestDatabase t;
    Database &db = t.db();
    TDM dm(db);
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    OrganisationDetails::save(db, {{"NAME", "Салон «Лотос»"}});

    const qint64 hair = ServiceCatalogue::addGroup(db, -1, "Волосы");
    ServiceData cut;
    cut.KOD_TOP = hair;
    cut.SERVICENAME = "Стрижка женская";
    cut.SERVICETIME = 5400;
    cut.SERVICESUMMA = Money::fromUnits(3'005'000);   // 300,50
    cut.SERVICEPRICE = Money::fromRoubles(1250);
    cut.SERVICEPRSALARY = 40;
    const qint64 cutKod = ServiceCatalogue::addService(db, cut);
    ServiceData color = cut;
    color.SERVICENAME = "Окрашивание";
    color.SERVICECANDISCOUNT = true;
    const qint64 colorKod = ServiceCatalogue::addService(db, color);
    ServiceData old = cut;
    old.SERVICENAME = "Химическая завивка";
    ServiceCatalogue::remove(db, ServiceCatalogue::addService(db, old));
    Promotions::add(db, {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {cutKod, colorKod}});

    const XlsxCells sheet = XlsxCells::read(ServiceListDocument::print(dm, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), &sink));
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line", "Line"}));
    EXPECT_EQ(sheet.at("B1"), "Салон «Лотос»");
    // A group has only its key and name; the deleted service is not printed.
    EXPECT_EQ(line(sheet, 5, "H"), QStringList({QString::number(hair), "Волосы", "", "", "", "", ""}));
    EXPECT_EQ(line(sheet, 6, "H"), QStringList({QString::number(cutKod), "Стрижка женская", "01:30:00", "300.5", "1250",
                                                "40", "Акция 15%"}));
    EXPECT_EQ(sheet.at("H7"), "Скидки и акции не распространяются");

    // Out of the promotion's hours no promotion is shown.
    const XlsxCells evening = XlsxCells::read(ServiceListDocument::print(dm, QDateTime(QDate(2026, 3, 10), QTime(19, 0)), &sink));
    EXPECT_EQ(evening.at("H6"), "");
}

TEST(CatalogueDocuments, GoodsWithTheirStock)
{
    TestDatabase t;
    Database &db = t.db();
    TDM dm(db);
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());

    const qint64 care = GoodsCatalogue::addGroup(db, -1, "Уход");
    const qint64 shampoo = GoodsCatalogue::addGood(db, care, "Шампунь");
    GoodsCatalogue::addGood(db, -1, "Маска");
    SqlQuery::run(db, "update SMATERIAL set MATERIALKOD = 'Ш-1', MATERIALARTIC = '4600', MATERIALSUMMA = 1205000,"
                      " MATERIALPRICE = 2500000 where KOD = :k",
                  {{"k", shampoo}});
    const qint64 first = receipt(db, shampoo, 10, 1);
    writeOff(db, first, shampoo, 4);
    receipt(db, shampoo, 3, 2);

    const XlsxCells sheet = XlsxCells::read(GoodsListDocument::print(dm, &sink));
    // Goods only, no groups, in the order they were made.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line"}));
    EXPECT_EQ(line(sheet, 5, "G"), QStringList({"Шампунь", "Ш-1", "4600", "120.5", "250", "9"}));
    EXPECT_EQ(line(sheet, 6, "G"), QStringList({"Маска", "", "", "0", "0", "0"}));
}
