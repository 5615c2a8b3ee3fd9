/*
 * Tests the cash-day closing dialog against a fixture database. Each test starts from a fresh
 * fixture built in init, seeded with one income on the previous day and an income and an expense
 * on the closing day, and the fixture is released in cleanup. The first test checks the shown
 * figures at two window sizes. It then shows that a count short of the books is refused until a
 * note is given, and is then stored with the closer's name. The second test closes the day
 * directly and opens the dialog once without and once with the reopen right.
 */
#include "cash/cash_day.h"
#include "cash/cash_operations.h"
#include "cash/ui/cash_day_dialog.h"
#include "core/db/sql_query.h"
#include "core/ui/money_box.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using SalonRows::rub;

namespace {

// The day being closed. init books one income on the day before it, so that income shows as the
// opening balance.
const QDate Day(2026, 3, 2);

template <class T>
T *field(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(name);
    Q_ASSERT(found);
    return found;
}

} // namespace

class TestCashDayDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;

    // Books one operation at noon of the given day. The amount goes through rub, so "1000" means
    // 1000 roubles.
    void cash(const QDate &day, bool income, const char *amount)
    {
        CashOperation op;
        op.KassaData = QDateTime(day, QTime(12, 0));
        op.pr_rash = income;
        op.amount = rub(amount);
        CashOperations::add(m_f->db(), op);
    }
    // Counts the stored closings in KASSADAY. Zero means the day is still open.
    qint64 closings() { return SqlQuery::scalar(m_f->db(), "select count(*) from KASSADAY").toLongLong(); }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Worked example: the opening balance is 1000 from the day before, and the expected
        // balance is 1000 + 500 − 200 = 1300, as the labels below show.
        cash(Day.addDays(-1), true, "1000");
        cash(Day, true, "500");
        cash(Day, false, "200");
    }
    void cleanup() { m_f.reset(); }

    // The day's figures are shown; a count short of the books is refused
    // without a note and stored with one.
    void closingTheDay()
    {
        // The smaller size checks that the same figures still appear when the screen is cramped.
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            auto dialog = m_f->open<CashDayDialog>(size, m_f->db(), Day, QStringLiteral("Петрова"), false);
            QCOMPARE(field<QLabel>(dialog.get(), "opening")->text(), QStringLiteral("1 000,00"));
            QCOMPARE(field<QLabel>(dialog.get(), "expected")->text(), QStringLiteral("1 300,00"));
            QCOMPARE(field<QLabel>(dialog.get(), "orders")->text(), QStringLiteral("0 / 0"));
            QVERIFY(!field<QPushButton>(dialog.get(), "reopen")->isVisible());
            saveShot(dialog.get(), QStringLiteral("cash-day-open-%1x%2").arg(size.width()).arg(size.height()));
        }
        auto dialog = m_f->open<CashDayDialog>(QSize(1024, 600), m_f->db(), Day, QStringLiteral("Петрова"), false);
        field<MoneyBox>(dialog.get(), "counted")->setMoney(rub("1250"));
        // Counted 1250 against an expected 1300 gives a difference of −50.
        QCOMPARE(field<QLabel>(dialog.get(), "difference")->text(), QStringLiteral("-50,00"));
        field<QPushButton>(dialog.get(), "ok")->click();
        // Without a note the dialog stays open and no closing row is written. The only trace is
        // the prompt asking for a reason.
        QVERIFY(dialog->isVisible());
        QCOMPARE(closings(), 0);
        QVERIFY(m_f->prompt().messages.last().contains(QStringLiteral("Укажите в примечании причину")));

        field<QLineEdit>(dialog.get(), "note")->setText(QStringLiteral("Сдача выдана неверно"));
        field<QPushButton>(dialog.get(), "ok")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const CashDay closed = CashDays::of(m_f->db(), Day);
        QCOMPARE(closed.counted, rub("1250"));
        QCOMPARE(closed.closedBy, QStringLiteral("Петрова"));
    }

    // A closed day shows who closed it; only a user with the right opens it again.
    void aClosedDayReopensWithTheRight()
    {
        // The day is closed under one user at 21:05, and the dialog is opened by another user. The
        // state line must name the first user and give that time.
        CashDays::close(m_f->db(), Day, rub("1300"), {}, QStringLiteral("Петрова"), QDateTime(Day, QTime(21, 5)));
        for (const bool mayReopen : {false, true}) {
            auto dialog = m_f->open<CashDayDialog>(QSize(1366, 768), m_f->db(), Day, QStringLiteral("Иванова"), mayReopen);
            QCOMPARE(field<QLabel>(dialog.get(), "state")->text(), QStringLiteral("Касса закрыта: Петрова, 02.03.2026 21:05."));
            QVERIFY(!field<QPushButton>(dialog.get(), "ok")->isEnabled());
            QCOMPARE(field<QPushButton>(dialog.get(), "reopen")->isEnabled(), mayReopen);
            saveShot(dialog.get(), QStringLiteral("cash-day-closed"));
            if (!mayReopen)
                continue;
            // With the right, reopening deletes the closing row and enables "ok" again in the same
            // dialog.
            field<QPushButton>(dialog.get(), "reopen")->click();
            QCOMPARE(closings(), 0);
            QVERIFY(field<QPushButton>(dialog.get(), "ok")->isEnabled());
        }
    }
};

QTEST_MAIN(TestCashDayDialog)
#include "tst_cash_day_dialog.moc"
