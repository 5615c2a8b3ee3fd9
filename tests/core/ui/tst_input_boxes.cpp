/*
 * Checks the input widgets of the UI core: how a money box shows and reads amounts at full and at
 * kopeck precision, how a date box parses, rewrites and picks dates, how an edit dialog refuses a
 * bad date by its row caption, and that Qt's own strings load in Russian. Data-driven cases pair a
 * row table (the _data slot) with a test that fetches each column by name. Typed input goes
 * through real key clicks followed by interpretText, so the box parses exactly what a user would
 * enter.
 */
#include "core/ui/date_box.h"
#include "core/ui/edit_dialog.h"
#include "core/ui/money_box.h"
#include "core/ui/startup.h"

#include "support/scripted_prompt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A dialog with two dates in captioned rows, the second one switched off.
class DatesDialog : public EditDialog
{
public:
    // The base gets the dialog caption. Both boxes are parented to the dialog by their member
    // initialisers, which run before this body, so addRow receives live widgets.
    DatesDialog()
        : EditDialog(QStringLiteral("Даты"))
    {
        form()->addRow(QStringLiteral("Дата рождения:"), birthday);
        form()->addRow(QStringLiteral("Дата увольнения:"), dismissed);
        // The disabled box lets the dialog test show that a field out of reach is not checked,
        // even when it holds text that is no date.
        dismissed->setEnabled(false);
    }

    DateBox *birthday = new DateBox(this);
    DateBox *dismissed = new DateBox(this);
};

} // namespace

class TestInputBoxes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Amounts are stored in ten-thousandths. 12'500'000 units divided by 10'000 is 1 250,00, and
    // 12'345'678 gives 1 234,5678. The shown text keeps at least two decimals and up to four, with
    // digits grouped in threes.
    void moneyBoxKeepsEveryStoredDecimal_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        QTest::newRow("roubles") << qint64(12'500'000) << QString("1 250,00");
        QTest::newRow("kopecks") << qint64(125'000) << QString("12,50");
        QTest::newRow("three places") << qint64(1'250) << QString("0,125");
        QTest::newRow("four places") << qint64(12'345'678) << QString("1 234,5678");
        QTest::newRow("largest") << qint64(9'999'999'999'999) << QString("999 999 999,9999");
    }

    // Checks the round trip: the amount set comes back unchanged, and the text matches once the
    // no-break spaces used as group separators are turned into plain ones.
    void moneyBoxKeepsEveryStoredDecimal()
    {
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        MoneyBox box;
        box.setMoney(Money::fromUnits(units));
        QCOMPARE(box.money(), Money::fromUnits(units));
        QCOMPARE(box.text().replace(QChar(0x00A0), QLatin1Char(' ')), shown);
    }

    // A box where money changes hands shows an amount given to it in
    // kopecks, half to even, and keeps what is typed as typed, so the saving
    // command can refuse a third decimal or a milliard with the field named.
    void kopeckBoxProposesKopecksAndKeepsWhatIsTyped_data()
    {
        // -1 is a marker, not an amount: rows with it skip setMoney and type the text instead.
        QTest::addColumn<qint64>("given");    // -1: nothing given, only typed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("money");
        QTest::addColumn<QString>("shown");
        // 50'000'001 units is 5 000,0001. At kopeck precision the last place drops, giving 5
        // 000,00 (50'000'000 units).
        QTest::newRow("a sale of 1 666,6667 × 3") << qint64(50'000'001) << QString() << qint64(50'000'000)
                                              << QString("5 000,00");
        // 10'001'250 is 1 000,1250, exactly half a kopeck, so it goes to the even 12. The next
        // row, 1 000,1350, goes up to the even 14.
        QTest::newRow("half a kopeck to even") << qint64(10'001'250) << QString() << qint64(10'001'200)
                                               << QString("1 000,12");
        QTest::newRow("up from an odd kopeck") << qint64(10'001'350) << QString() << qint64(10'001'400)
                                               << QString("1 000,14");
        QTest::newRow("two decimals typed") << qint64(-1) << QString("100,12") << qint64(1'001'200) << QString("100,12");
        // Typed text is not rounded: 100,125 stays 1'001'250 units and is shown as typed.
        QTest::newRow("a third typed") << qint64(-1) << QString("100,125") << qint64(1'001'250) << QString("100,125");
        // A milliard is 1'000'000'000 × 10'000 units, beyond the largest amount in the table
        // above. The box still holds it, so the check can come later with the field named.
        QTest::newRow("a milliard typed") << qint64(-1) << QString("1000000000") << qint64(10'000'000'000'000)
                                          << QString("1 000 000 000,00");
    }

    void kopeckBoxProposesKopecksAndKeepsWhatIsTyped()
    {
        QFETCH(qint64, given);
        QFETCH(QString, typed);
        QFETCH(qint64, money);
        QFETCH(QString, shown);
        MoneyBox box(nullptr, MoneyBox::Precision::Kopecks);
        if (given >= 0) {
            box.setMoney(Money::fromUnits(given));
        } else {
            // The box is shown and its text selected, so the key clicks replace the starting text
            // rather than add to it. interpretText then parses what was typed.
            box.show();
            box.selectAll();
            QTest::keyClicks(&box, typed);
            box.interpretText();
        }
        QCOMPARE(box.money(), Money::fromUnits(money));
        QCOMPARE(box.text().replace(QChar(0x00A0), QLatin1Char(' ')), shown);
    }

    void moneyBoxTakesTypedDecimals()
    {
        MoneyBox box;
        box.show();
        box.selectAll();
        QTest::keyClicks(&box, QStringLiteral("1234,5678"));
        box.interpretText();
        QCOMPARE(box.money(), Money::fromUnits(12'345'678));
    }

    // Accepts d.m.yyyy with a one- or two-digit day and month, eight bare digits, and trailing
    // blanks. Everything else parses to an invalid QDate: impossible calendar days, two-digit
    // years, a year like 0990, six or seven bare digits, other separators and words.
    void dateBoxReadsTheUsualForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("short") << "5.3.1990" << QDate(1990, 3, 5);
        QTest::newRow("full") << "05.03.1990" << QDate(1990, 3, 5);
        QTest::newRow("digits") << "05031990" << QDate(1990, 3, 5);
        QTest::newRow("blank after") << "1.12.2025 " << QDate(2025, 12, 1);
        QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29);
        QTest::newRow("not a leap year") << "29.02.2025" << QDate();
        QTest::newRow("no such day") << "31.02.1990" << QDate();
        QTest::newRow("no such month") << "05.13.1990" << QDate();
        QTest::newRow("two-digit year") << "05.03.90" << QDate();
        QTest::newRow("six digits") << "050390" << QDate();
        QTest::newRow("short digits") << "5031990" << QDate();
        QTest::newRow("year slip") << "05.03.0990" << QDate();
        QTest::newRow("other separator") << "05/03/1990" << QDate();
        QTest::newRow("words") << "вчера" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void dateBoxReadsTheUsualForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(DateBox::parse(text), date);
        DateBox box;
        box.edit()->setText(text);
        QCOMPARE(box.date(), date);
        // A blank box counts as valid with an invalid date, so an empty optional field passes.
        // Text that is not blank must parse.
        QCOMPARE(box.isValid(), date.isValid() || text.trimmed().isEmpty());
    }

    void dateBoxShowsWhatWasTypedInTheUsualForm()
    {
        DateBox box;
        box.edit()->setText(QStringLiteral("05031990"));
        // Emitting editingFinished directly plays the user leaving the field. On a parsed date the
        // box rewrites the text as dd.MM.yyyy.
        Q_EMIT box.edit()->editingFinished();
        QCOMPARE(box.edit()->text(), QStringLiteral("05.03.1990"));
        // Text that is no date stays for the user to mend.
        box.edit()->setText(QStringLiteral("31.02.1990"));
        Q_EMIT box.edit()->editingFinished();
        QCOMPARE(box.edit()->text(), QStringLiteral("31.02.1990"));
    }

    void dateBoxCalendarPicksADate()
    {
        DateBox box;
        box.setDate(QDate(2025, 9, 1));
        // The calendar is found as a child of the box. Emitting its clicked signal is enough to
        // set the date without opening any popup.
        auto *calendar = box.findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        Q_EMIT calendar->clicked(QDate(2026, 3, 8));
        QCOMPARE(box.date(), QDate(2026, 3, 8));
    }

    void dialogRefusesADateThatIsNotADateByItsFieldName()
    {
        // ScriptedPrompt gathers the messages the code would show, so the test can count them
        // instead of meeting a modal box.
        ScriptedPrompt prompt;
        DatesDialog dialog;
        dialog.dismissed->edit()->setText(QStringLiteral("не дата"));
        bool saved = false;
        // A zero-delay timer fires only once an event loop runs, here the one inside run, so the
        // lambda acts on the dialog while it is open.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.birthday->edit()->setText(QStringLiteral("31.02.1990"));
            // Accepting with 31.02.1990 must leave the dialog open, skip the save callback and
            // raise one message that names the field by its row caption.
            dialog.accept();
            QVERIFY(dialog.isVisible());
            QVERIFY(!saved);
            QCOMPARE(prompt.messages.size(), 1);
            QVERIFY2(prompt.messages.first().startsWith(QStringLiteral("Поле «Дата рождения»: неверная дата «31.02.1990»")),
                     qPrintable(prompt.messages.first()));
            // The box out of reach is not asked about.
            dialog.birthday->edit()->setText(QStringLiteral("5.3.1990"));
            dialog.accept();
        });
        // The test expects run to return true after the second accept, with the callback having
        // set saved. The message count staying at one shows the disabled box was never asked
        // about.
        QVERIFY(dialog.run([&] { saved = true; }));
        QVERIFY(saved);
        QCOMPARE(prompt.messages.size(), 1);
        QCOMPARE(dialog.birthday->date(), QDate(1990, 3, 5));
    }

    void qtSpeaksRussian()
    {
        // Loading Qt's translations into the application must succeed. After that, a standard
        // button text from the QPlatformTheme context comes back in Russian.
        QVERIFY(Startup::loadQtTranslations(*qApp));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
    }
};

QTEST_MAIN(TestInputBoxes)
#include "tst_input_boxes.moc"
