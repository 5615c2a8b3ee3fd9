/*
 * Renders a booked order through printOrder into a file saved in a temporary folder and reads the
 * sheet back through XlsxCells. The tests check the band of each row, the header built from the
 * salon's details, the service and goods lists with their totals, and how merged cells and row
 * heights fit long details. printOrder gives an empty string for an order that does not exist.
 */
#include "core/directories/organisation_details.h"
#include "core/reports/document_sink.h"
#include "orders/order_book.h"
#include "orders/order_form.h"

#include "order_fixture.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every line at full price, performed or not; the goods total is what the
// pieces cost (3 × 200 + 1 × 50), not the sum of unit prices.
TEST(OrderForm, ListsTheServicesAndGoodsOfTheOrder)
{
    OrderSalon s;
    OrganisationDetails::save(s.db, {{"NAME", "Салон «Лотос»"}, {"INN", "7700000000"}, {"TEL", "123-45-67"}});
    OrderDraft d = s.draft();
    OrderServiceLine second = OrderSalon::haircut();
    second.zakazname = "Укладка";
    second.price = SalonRows::rub("500");
    OrderServiceLine visit;
    visit.zakazname = "Маникюр";
    visit.kod_abonement = 1;
    visit.abonementnomer = 3;
    visit.abonement_price = SalonRows::rub("800");
    d.services << second << visit;
    // A second delivery of the same material supplies the balm line at 50.
    const qint64 balm = SalonRows::receipt(s.db, s.shampoo, 4, 2, SalonRows::rub("20"), SalonRows::rub("50"));
    d.goods = {s.shampooLine(3), {0, "Бальзам", 1, SalonRows::rub("50"), SalonRows::rub("20"), s.shampoo, balm}};
    const BookedOrder booked = OrderBook::book(s.db, d);
    // Marking Укладка with ch = 0 still leaves it on the form at its full 500.
    SqlQuery::run(s.db, "update ZSERVICE set ch = 0 where zakazname = 'Укладка'");

    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    const XlsxCells sheet(printOrder(s.db, booked.kod, &sink));
    // Nine title rows, three service rows and their footer, then two goods rows and their footer.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Title", "Title", "Title", "Title",
                                          "Title", "Line", "Line", "Line", "Foot", "Foot", "Foot", "Line1", "Line1",
                                          "Foot1", "Foot1", "Foot1", "Foot1", "Foot1"}));
    EXPECT_EQ(sheet.text("B1"), "Салон «Лотос»");
    EXPECT_EQ(sheet.text("B2"), "ИНН: 7700000000");
    EXPECT_EQ(sheet.text("B6"), "Заказ № 42 от 10:00 02.03.2026");
    EXPECT_EQ(sheet.text("C7"), "Петрова Ольга");
    EXPECT_EQ(sheet.text("E7"), "1");
    EXPECT_EQ(sheet.text("C10"), "Стрижка");
    EXPECT_EQ(sheet.text("E10"), "1000");
    EXPECT_EQ(sheet.text("E11"), "500");
    EXPECT_EQ(sheet.text("C12"), "Маникюр");
    EXPECT_EQ(sheet.text("E12"), "0");
    // The service total counts every line: 1000 + 500 + 0 = 1500.
    EXPECT_EQ(sheet.text("E13"), "1500");
    EXPECT_EQ(sheet.text("C16"), "Шампунь");
    EXPECT_EQ(sheet.text("D16"), "3");
    EXPECT_EQ(sheet.text("E16"), "200");
    // Pieces are counted over both goods lines, 3 + 1 = 4.
    EXPECT_EQ(sheet.text("D18"), "4");
    EXPECT_EQ(sheet.text("E18"), "650");
    EXPECT_EQ(sheet.text("C20"), "Анна");
    // A key with no order renders nothing and gives an empty string.
    EXPECT_EQ(printOrder(s.db, booked.kod + 100, &sink), "");
}

TEST(OrderForm, AnOrderWithoutGoodsHasAnEmptyGoodsList)
{
    OrderSalon s;
    const BookedOrder booked = OrderBook::book(s.db, s.draft());
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    const XlsxCells sheet(printOrder(s.db, booked.kod, &sink));
    // Without goods there are no goods rows, and the goods footer shows 0 pieces and a 0 sum.
    EXPECT_EQ(sheet.bands().count("Line1"), 0);
    EXPECT_EQ(sheet.text("D14"), "0");
    EXPECT_EQ(sheet.text("E14"), "0");
}

// The salon's details each read whole across the form's width: a long
// address takes a taller row, the telephone, fax and e-mail share a line.
TEST(OrderForm, SalonDetailsReadWholeAcrossThePage)
{
    OrderSalon s;
    const QString address = QStringLiteral(
        "123456, Российская Федерация, Московская область, городской округ Красногорск, "
        "город Красногорск, бульвар Строителей, дом 4, корпус 1, помещение 12");
    OrganisationDetails::save(s.db, {{"NAME", "Салон «Лотос»"}, {"INN", "7700000000"}, {"ADRESF", address},
                                     {"TEL", "+7 (495) 123-45-67"}, {"FAKS", "+7 (495) 123-45-68"},
                                     {"EMAIL", "administrator@salon-lotos.example.ru"}});
    const BookedOrder booked = OrderBook::book(s.db, s.draft());
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    const XlsxCells sheet(printOrder(s.db, booked.kod, &sink));
    EXPECT_EQ(sheet.text("B2"), "ИНН: 7700000000");
    EXPECT_EQ(sheet.text("B3"), "Адрес: " + address);
    EXPECT_EQ(sheet.text("B4"), "Тел.: +7 (495) 123-45-67   Факс: +7 (495) 123-45-68   "
                                "E-mail: administrator@salon-lotos.example.ru");
    // Each detail line is merged from B to E so it reads as one cell across the form.
    for (const char *line : {"B2:E2", "B3:E3", "B4:E4"})
        EXPECT_TRUE(sheet.merges().contains(QLatin1String(line))) << line;
    // The address row must reach at least two lines of 12.75, while the test expects a height of 0
    // for the row whose text fits one line.
    EXPECT_GE(sheet.rowHeight(3), 2 * 12.75) << "the address wraps onto a second line";
    EXPECT_EQ(sheet.rowHeight(4), 0) << "the telephones and e-mail fit one line";
}
