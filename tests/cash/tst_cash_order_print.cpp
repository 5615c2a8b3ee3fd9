#include "cash/cash_order_print.h"
#include "cash/cash_orders.h"
#include "core/directories/organisation_details.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"
#include "core/reports/word_document.h"
#include "support/refusal.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using SalonRows::rub;

namespace {

class CashOrderPrinting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrganisationDetails::Values salon;
        salon.insert("NAME", QStringLiteral("Салон «Тавреникс»"));
        salon.insert("FULLNAME", QStringLiteral("ООО «Салон красоты Тавреникс»"));
        salon.insert("OKPO", QStringLiteral("12345678"));
        salon.insert("BYX", QStringLiteral("Смирнова Е. В."));
        salon.insert("DIRECTOR", QStringLiteral("Кузнецов А. П."));
        OrganisationDetails::save(db(), salon);
    }
    Database &db() { return salon.db(); }

    qint64 order(CashOrderKind kotype, const QDate &day, const char *amount, const QString &basis, double vat = 18)
    {
        CashOrder o;
        o.kotype = kotype;
        o.konomer = CashOrders::proposeNumber(db(), kotype);
        o.kodata = day;
        o.kosumma = rub(amount);
        o.koprnds = Percent::fromNumber(vat);
        o.kofio = QStringLiteral("Иванова Анна");
        o.koosn = basis;
        return CashOrders::issue(db(), o);
    }

    QString text(const QString &file)
    {
        WordDocument word;
        EXPECT_TRUE(word.OpenDoc(file));
        return word.bodyText();
    }

    TestDatabase salon;
    QTemporaryDir out;
    SavingDocumentSink sink{out.path()};
};

} // namespace

// The incoming order states its amount in figures and in words on the order
// and on its receipt, and the VAT it holds at its own percent.
TEST_F(CashOrderPrinting, IncomingOrderStatesAmountInWordsAndVat)
{
    const qint64 kod = order(CashOrderKind::Incoming, QDate(2026, 3, 2), "1234.5", QStringLiteral("Оплата заказа"), 12.5);
    const QString body = text(CashOrderPrint::print(db(), kod, &sink));
    EXPECT_TRUE(body.contains(QStringLiteral("одна тысяча двести тридцать четыре рубля 50 копеек"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("1234,50")));
    EXPECT_TRUE(body.contains(QStringLiteral("1234 руб. 50 коп.")));
    EXPECT_TRUE(body.contains(QStringLiteral("НДС 137 руб. 17 коп.")));   // 1234.50 × 12.5 / 112.5 = 137.1667
    EXPECT_TRUE(body.contains(QStringLiteral("ООО «Салон красоты Тавреникс»")));
    EXPECT_TRUE(body.contains(QStringLiteral("12345678")));
    EXPECT_TRUE(body.contains(QStringLiteral("02.03.2026")));
    EXPECT_FALSE(body.contains(QLatin1Char('#'))) << body.toStdString();
}

TEST_F(CashOrderPrinting, OutgoingOrderNamesTheDirectorAndAccountant)
{
    const qint64 kod = order(CashOrderKind::Outgoing, QDate(2026, 3, 3), "250", QStringLiteral("Зарплата"));
    const QString body = text(CashOrderPrint::print(db(), kod, &sink));
    for (const char *expected : {"РАСХОДНЫЙ КАССОВЫЙ ОРДЕР", "двести пятьдесят рублей 00 копеек", "250,00",
                                 "Кузнецов А. П.", "Смирнова Е. В.", "Зарплата", "ООО «Салон красоты Тавреникс»",
                                 "12345678"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(body.contains(QLatin1Char('#'))) << body.toStdString();
}

// An order of nothing still states its amount in words, as the words command does.
TEST_F(CashOrderPrinting, AZeroOrderStatesItsAmountInWords)
{
    const qint64 kod = order(CashOrderKind::Incoming, QDate(2026, 3, 4), "0", QStringLiteral("Возврат"));
    const QString body = text(CashOrderPrint::print(db(), kod, &sink));
    EXPECT_TRUE(body.contains(QStringLiteral("Ноль рублей 00 копеек"))) << body.toStdString();
}

// Register lines pair the year's incoming and outgoing orders by date; an
// order of another year stays out, a year without orders prints nothing.
TEST_F(CashOrderPrinting, RegisterPairsTheYearsOrdersByDate)
{
    order(CashOrderKind::Incoming, QDate(2026, 5, 2), "200", QStringLiteral("второй приход"));
    order(CashOrderKind::Incoming, QDate(2026, 1, 2), "100", QStringLiteral("первый приход"));
    order(CashOrderKind::Outgoing, QDate(2026, 2, 1), "50", QStringLiteral("первый расход"));
    order(CashOrderKind::Outgoing, QDate(2025, 12, 31), "70", QStringLiteral("прошлый год"));
    EXPECT_TRUE(CashOrderPrint::printRegister(db(), 2024, &sink).isEmpty());

    const QString body = text(CashOrderPrint::printRegister(db(), 2026, &sink));
    const qsizetype first = body.indexOf(QStringLiteral("первый приход"));
    const qsizetype paired = body.indexOf(QStringLiteral("первый расход"));
    const qsizetype second = body.indexOf(QStringLiteral("второй приход"));
    EXPECT_LT(first, paired);
    EXPECT_LT(paired, second);
    EXPECT_GE(first, 0);
    EXPECT_FALSE(body.contains(QStringLiteral("прошлый год")));
    EXPECT_FALSE(body.contains(QLatin1Char('#'))) << body.toStdString();
}

// The VAT line of the incoming order is the VAT the amount contains at the
// order's own percent, in kopecks rounded half to even; at 0 % the order
// says it carries none.
TEST_F(CashOrderPrinting, VatLineIsTheVatTheAmountContains)
{
    struct Case {
        const char *amount;
        double rate;
        const char *line;
    } cases[] = {
        {"1000", 18, "НДС 152 руб. 54 коп."},
        {"1000", 0, "Без налога (НДС)"},
        {"0.09", 20, "НДС 0 руб. 02 коп."},               // 0.015: half to even, up
        {"0.03", 20, "НДС 0 руб. 00 коп."},               // 0.005: half to even, down
        {"999999999.99", 18, "НДС 152542372 руб. 88 коп."},
    };
    for (const Case &c : cases) {
        const qint64 kod = order(CashOrderKind::Incoming, QDate(2026, 3, 2), c.amount, {}, c.rate);
        const QString body = text(CashOrderPrint::print(db(), kod, &sink));
        EXPECT_EQ(body.count(QString::fromUtf8(c.line)), 2) << c.amount << " " << c.rate;   // order and receipt
    }
}

// The register is headed by the salon's full name and its ОКПО code.
TEST_F(CashOrderPrinting, RegisterNamesTheSalonInFull)
{
    order(CashOrderKind::Incoming, QDate(2026, 1, 2), "100", QStringLiteral("приход"));
    const QString body = text(CashOrderPrint::printRegister(db(), 2026, &sink));
    EXPECT_TRUE(body.contains(QStringLiteral("ООО «Салон красоты Тавреникс»"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("12345678")));
}

// A printout whose template is missing says which template it lacked.
TEST_F(CashOrderPrinting, MissingTemplateIsNamed)
{
    const qint64 kod = order(CashOrderKind::Outgoing, QDate(2026, 3, 3), "250", {});
    QTemporaryDir empty;
    const QByteArray templates = qgetenv("TAVRENIX_TEMPLATES");
    qputenv("TAVRENIX_TEMPLATES", empty.path().toLocal8Bit());
    const QString message = refusal([&] { CashOrderPrint::print(db(), kod, &sink); });
    qputenv("TAVRENIX_TEMPLATES", templates);
    EXPECT_EQ(message, QStringLiteral("Не удалось открыть шаблон «ko-2.docx»!"));
}

TEST(CashOrderLines, WordsFillLinesOfTheirWidths)
{
    struct Case {
        const char *text;
        std::initializer_list<int> widths;
        QStringList lines;
    } cases[] = {
        {"один два три", {8, 8}, {"один два", "три"}},
        {"один два три", {4, 4}, {"один", "два"}},                       // "три" is left out
        {"длинноеслово а", {5, 5, 5}, {"", "", ""}},                     // a word no line takes blocks the rest
        {"", {5, 5}, {"", ""}},
        {"а б", {0, 5}, {"", "а б"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CashOrderPrint::splitLines(QString::fromUtf8(c.text), c.widths), c.lines) << c.text;
}
