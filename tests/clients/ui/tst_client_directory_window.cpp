/*
 * Drives the client directory (TfmSpravkaClients) and its tab (TfmMDIClients) through their
 * widgets, found by object name. It covers filtering, balances and colours, the client card with
 * payments and subscription sales, printing, deleting, rights, and the choosers used by other
 * windows. init gives every test a fresh WindowFixture holding three clients, a discount card and
 * a subscription type. It also builds a directory with all rights whose payment window is the
 * order payment dialog, and cleanup drops that directory before the fixture. Modal dialogs are
 * answered by callbacks that onNextDialog queues before the call that opens them, and a callback
 * may queue the next dialog's handler before clicking the button that opens it.
 */
#include "catalogues/discount_cards.h"
#include "catalogues/subscription_types.h"
#include "clients/client_account.h"
#include "clients/client_directory.h"
#include "clients/ui/client_card_dialog.h"
#include "clients/ui/client_directory_window.h"
#include "clients/ui/clients_windows.h"
#include "clients/ui/subscription_chooser_dialog.h"
#include "core/counters.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "core/ui/money_box.h"
#include "demo/demo_data.h"
#include "orders/ui/order_payment_dialog.h"
#include "orders/ui/orders_windows.h"
#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"
#include "support/xlsx_cells.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <memory>

using SalonRows::rub;

namespace {

// Builds client data with only name, number, phone and card text set; every other field keeps its
// default.
ClientData card(const QString &name, qint64 number, const QString &tel = {}, const QString &karta = {})
{
    ClientData c;
    c.CLIENTFIO = name;
    c.CLIENTKOD = number;
    c.CLIENTTEL = tel;
    c.CLIENTKARTA = karta;
    return c;
}

// Reads column 1, the name, of every row in the grid's model, in the order the grid shows them.
QStringList names(const TfmSpravkaClients &window)
{
    QStringList listed;
    const QAbstractItemModel *rows = window.grid()->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        listed << rows->index(row, 1).data().toString();
    return listed;
}

// Checks a filter's box and types its text.
void filter(QWidget *window, const char *name, const QString &text)
{
    // Both widgets must exist under the names "<name>FilterOn" and "<name>Filter". An empty text
    // unticks the box, so that filter stops applying while the others stay in force.
    window->findChild<QCheckBox *>(QStringLiteral("%1FilterOn").arg(QLatin1String(name)))->setChecked(!text.isEmpty());
    window->findChild<QLineEdit *>(QStringLiteral("%1Filter").arg(QLatin1String(name)))->setText(text);
}

} // namespace

class TestClientDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the database and data module that the directory is built on, so it has to outlive
    // m_fmSpravkaClients.
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaClients> m_fmSpravkaClients;
    // Keys of the rows made in init: three clients, the subscription type and the discount card.
    qint64 m_anna = 0, m_ivan = 0, m_olga = 0, m_type = 0, m_gold = 0;

    Database &db() { return m_f->db(); }
    // Takes the first column of the first row as an integer. It is also used for single values,
    // not only counts.
    qint64 count(const QString &sql) { return SqlQuery::scalar(db(), sql).toLongLong(); }

    std::unique_ptr<TfmMDIClients> openTab()
    {
        // Each tab is a view over the one long-lived directory, so the directory's rights and
        // payment window apply to it.
        return m_f->open<TfmMDIClients>({1280, 500}, *m_fmSpravkaClients);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Card percentage 10. Later tests read it back as CLIENTKARTAPR 10 and see it take 6 000
        // down to 5 400.
        m_gold = DiscountCards::add(db(), "Золотая", 10);
        ClientData anna = card("Иванова Анна", 1, "+7 912 111-22-33", "A-100");
        anna.kod_skarta = m_gold;
        m_anna = ClientDirectory::add(db(), anna);
        m_ivan = ClientDirectory::add(db(), card("иваненко Иван", 2, "+7 495 000-00-00", "B-7"));
        // Number 15 is the highest in use, so a new card proposes 16 and the client counter stands
        // at 15.
        ClientData olga = card("Петрова Ольга", 15, "+7 912 999", "A-200");
        olga.CLIENTBLACK = true;
        m_olga = ClientDirectory::add(db(), olga);
        SubscriptionTypeData type;
        type.abonementname = "Маникюр и педикюр";
        type.abonementcount = 4;
        // The two service prices of 1000 and 500 give a cost of 4 × 1 500 = 6 000 for the
        // subscription's four visits.
        type.services = {{"Маникюр", 3600, rub("300"), rub("1000"), 40}, {"Педикюр", 5400, rub("200"), rub("500"), 30}};
        m_type = SubscriptionTypes::add(db(), type);
        m_fmSpravkaClients = std::make_unique<TfmSpravkaClients>(m_f->dm());
        // All three rights granted; commandsNeedTheirRights replaces them case by case.
        m_fmSpravkaClients->setRights({true, true, true});
        // The card's cash goes through the order payment dialog, as the
        // orders subsystem wires it in the application.
        m_fmSpravkaClients->setPaymentWindow([this](QWidget *parent, qint64 client, const QString &unsavedName, qint64 kod_skassa,
                                                       const QDate &dt) {
            return payClient(m_f->dm(), parent, client, unsavedName, kod_skassa, dt);
        });
    }

    void cleanup()
    {
        m_fmSpravkaClients.reset();
        m_f.reset();
    }

    void findsByNumberNamePhoneAndCard()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник клиентов"));
        const QStringList all = {"Иванова Анна", "иваненко Иван", "Петрова Ольга"};
        QCOMPARE(names(*tab), all);
        struct Case {
            const char *filter;
            QString text;
            QStringList listed;
        };
        // The steps build on each other: each one changes only its own filter and leaves the
        // others as they stand. After "ИВАН" and "+7 912", clearing the name leaves the phone
        // filter, which matches both 912 numbers.
        const Case cases[] = {
            {"name", "ИВАН", {"Иванова Анна", "иваненко Иван"}},   // any letter case, in Cyrillic
            {"phone", "+7 912", {"Иванова Анна"}},                  // with the name still checked
            {"name", "", {"Иванова Анна", "Петрова Ольга"}},
            {"card", "a-2", {"Петрова Ольга"}},
            {"phone", "", {"Петрова Ольга"}},
            {"card", "", all},
            {"number", "1", {"Иванова Анна", "Петрова Ольга"}},     // 1 and 15
            {"number", "%", {}},                                    // taken as typed
            {"number", "", all},
            {"name", "и", {"Иванова Анна", "иваненко Иван"}},       // one letter
            {"name", "иВ", {"Иванова Анна", "иваненко Иван"}},      // two
            {"name", "ИВАНЕ", {"иваненко Иван"}},
            {"name", "ИВАНОВА АННА", {"Иванова Анна"}},             // the whole name
            {"name", "ИВАНОВА АННАС", {}},
            {"name", "п", {"Петрова Ольга"}},
            {"name", "ва", {}},                                     // only the beginning counts
            {"name", "", all},
        };
        for (const Case &c : cases) {
            // Setting the box and text refilters the list at once; no wait is needed before
            // reading the names.
            filter(tab.get(), c.filter, c.text);
            QCOMPARE(names(*tab), c.listed);
        }
        // An unchecked filter keeps its text but lets everyone through.
        tab->findChild<QCheckBox *>("numberFilterOn")->setChecked(false);
        QCOMPARE(names(*tab), all);
        QVERIFY(!tab->findChild<QLineEdit *>("numberFilter")->isEnabled());
    }

    // A client renamed elsewhere comes into a filtered list, or leaves it,
    // as the list hears of the write; so does one added.
    void aFilteredListFollowsNamesWrittenElsewhere()
    {
        auto tab = openTab();
        filter(tab.get(), "name", "Сид");
        // Matching ignores letter case, so "Сид" is later met by "сидорова".
        QCOMPARE(names(*tab), QStringList());
        ClientData olga = card("сидорова Ольга", 15, "+7 912 999", "A-200");
        olga.CLIENTBLACK = true;
        ClientDirectory::edit(db(), m_olga, olga);
        QCOMPARE(names(*tab), QStringList{"сидорова Ольга"});
        filter(tab.get(), "name", "си");
        QCOMPARE(names(*tab), QStringList{"сидорова Ольга"});
        filter(tab.get(), "name", "Пе");
        QCOMPARE(names(*tab), QStringList());
        olga.CLIENTFIO = "Петрова Ольга";
        ClientDirectory::edit(db(), m_olga, olga);
        QCOMPARE(names(*tab), QStringList{"Петрова Ольга"});
        // A client added elsewhere joins the list under the filter "Пе" that is still in force,
        // after Петрова by order.
        ClientDirectory::add(db(), card("Пешкова Анна", 16));
        QCOMPARE(names(*tab), (QStringList{"Петрова Ольга", "Пешкова Анна"}));
        filter(tab.get(), "name", "Сид");
        QCOMPARE(names(*tab), QStringList());
    }

    void balancesShowDebtsInRedAndFollowPaymentsMadeElsewhere()
    {
        // An order for Anna with one 1 000 line puts her balance at −1 000.
        SalonRows::serviceLine(db(), SalonRows::order(db(), m_anna, 2), rub("1000"), 0, 0);
        auto tab = openTab();
        // Column 7 holds the balance, and row 0 is Anna.
        const QModelIndex anna = tab->grid()->model()->index(0, 7);
        // The balances follow the rows by a turn of the event loop.
        QTRY_COMPARE(anna.data().toString(), QStringLiteral("-1 000,00"));
        // A negative balance is drawn in this red; the zero and positive ones later have no
        // foreground set.
        QCOMPARE(anna.data(Qt::ForegroundRole).value<QColor>(), QColor(200, 0, 0));
        // Olga is black-listed.
        QCOMPARE(tab->grid()->model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 150, 150));
        QVERIFY(!tab->grid()->model()->index(0, 1).data(Qt::BackgroundRole).isValid());

        // A payment taken at the cash desk shows on the open list at once.
        ClientAccount::add(db(), m_anna, {QDateTime::currentDateTime(), rub("1200"), true, "Оплата", 1});
        // 1 200 paid against the 1 000 owed leaves 200, read without waiting for the event loop.
        QCOMPARE(tab->grid()->model()->index(0, 7).data().toString(), QStringLiteral("200,00"));
        QVERIFY(!tab->grid()->model()->index(0, 7).data(Qt::ForegroundRole).isValid());
        // Sorting by the balance works every balance out.
        tab->grid()->sortByColumn(7, Qt::AscendingOrder);
        // Anna's 200 is now the highest balance, so ascending order moves another client to the
        // top.
        QCOMPARE(names(*tab).first(), QStringLiteral("иваненко Иван"));
    }

    // The card's «В черном списке» is stored as ticked and read back, and
    // the directory's row follows it: on red while ticked.
    void theBlackListTickIsStoredAndColoursTheRow()
    {
        auto tab = openTab();
        const struct {
            qint64 client;
            bool was;
        } cases[] = {{m_anna, false}, {m_olga, true}};
        for (const auto &c : cases) {
            // findKey maps the client's key to its row, so the loop does not rely on row order.
            tab->grid()->setCurrentRow(tab->grid()->findKey(c.client));
            onNextDialog([&c](QWidget *dialog) {
                auto *black = dialog->findChild<QCheckBox *>("black");
                QCOMPARE(black->text(), QStringLiteral("В черном списке"));
                QVERIFY(black->isVisible());
                QCOMPARE(black->isChecked(), c.was);
                black->setChecked(!c.was);
                clickButton(dialog, "ok");
            });
            // edit opens the card modally; the queued callback flips the tick and saves.
            tab->edit();
            QCOMPARE(SqlQuery::scalar(db(), "select CLIENTBLACK from SCLIENT where kod = :k", {{"k", c.client}}).toBool(),
                     !c.was);
            tab->grid()->setCurrentRow(tab->grid()->findKey(c.client));
            const QVariant background = tab->grid()->currentIndex().siblingAtColumn(1).data(Qt::BackgroundRole);
            // The row is coloured only while the client is black-listed: Anna becomes ticked and
            // turns red, while Olga loses the tick and her colour.
            QCOMPARE(background.isValid(), !c.was);
            if (!c.was)
                QCOMPARE(background.value<QColor>(), QColor(255, 150, 150));
        }
        // Saved again, a client keeps the flag the card shows.
        onNextDialog([](QWidget *dialog) {
            // After the loop Anna is the ticked one, and saving her card unchanged must keep the
            // flag set.
            QVERIFY(dialog->findChild<QCheckBox *>("black")->isChecked());
            clickButton(dialog, "ok");
        });
        tab->grid()->setCurrentRow(tab->grid()->findKey(m_anna));
        tab->edit();
        QVERIFY(SqlQuery::scalar(db(), "select CLIENTBLACK from SCLIENT where kod = :k", {{"k", m_anna}}).toBool());
    }

    // The order editor's chooser opens on the first client whose name and
    // phone begin with what the editor holds, letter case ignored.
    void theChooserOpensOnTheClientTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("opensOn");
        // With nothing typed, every client matches, so the chooser opens on the first row.
        QTest::newRow("nothing typed") << "" << "" << "Иванова Анна";
        QTest::newRow("name, other case") << "ИВАНЕ" << "" << "иваненко Иван";
        QTest::newRow("name shared, phone tells") << "иван" << "+7 495" << "иваненко Иван";
        QTest::newRow("phone alone") << "" << "+7 912 9" << "Петрова Ольга";
        // When no one matches, the chooser still opens, on the first row.
        QTest::newRow("nobody: the first row") << "Сидор" << "" << "Иванова Анна";
    }

    void theChooserOpensOnTheClientTyped()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, opensOn);
        // Bella shares the name's beginning with Anna and Ivan, and the phone's beginning with
        // Ivan. The first match in list order has to be Ivan, whose number is 2, against Bella's
        // 20.
        ClientDirectory::add(db(), card("Иванова Белла", 20, "+7 495 111"));
        QString current;
        onNextDialog([&current](QWidget *directory) {
            auto *grid = directory->findChild<FlatListView *>("grid");
            // Records the row that is current when the chooser appears, before "choose" is
            // clicked.
            current = grid->currentIndex().siblingAtColumn(1).data().toString();
            clickButton(directory, "choose");
        });
        // Returns the choice made in the dialog, or nothing if none was made; here "choose" always
        // makes one.
        const std::optional<ClientChoice> chosen = m_fmSpravkaClients->chooseClient(name, phone);
        QCOMPARE(current, opensOn);
        QVERIFY(chosen);
        QCOMPARE(chosen->CLIENTFIO, opensOn);
    }

    void addWithAPaymentBeforeSaving()
    {
        auto tab = openTab();
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Сведения о клиенте"));
            // One past the highest client number, 15.
            QCOMPARE(dialog->findChild<QSpinBox *>("number")->value(), 16);
            dialog->findChild<QLineEdit *>("name")->setText("Сидорова Вера");
            // Entry 1 is the card with 10 percent, as CLIENTKARTAPR shows after saving.
            dialog->findChild<QComboBox *>("cardType")->setCurrentIndex(1);
            onNextDialog([](QWidget *payment) {
                QVERIFY(payment->findChild<QRadioButton *>("income")->isChecked());
                // The client has no row yet: the name typed on the card is the payer's.
                QCOMPARE(payment->findChild<QLineEdit *>("client")->text(), QStringLiteral("Сидорова Вера"));
                // With the receipt ticked, a KO row is written at once, carrying the payer's name
                // as typed.
                payment->findChild<QCheckBox *>("printKO")->setChecked(true);
                payment->findChild<MoneyBox *>("amount")->setMoney(rub("500"));
                payment->findChild<QLineEdit *>("note")->setText("Предоплата");
                clickButton(payment, "ok");
            });
            clickButton(dialog, "addPayment");
            QCOMPARE(dialog->findChild<QLineEdit *>("balance")->text(), QStringLiteral("500,00"));
            // Nothing of the new card is anyone's yet.
            QCOMPARE(count("select count(*) from SKASSA where kod_sclient = 0"), 0);
            QCOMPARE(SqlQuery::scalar(db(), "select kofio from KO").toString(), QStringLiteral("Сидорова Вера"));
            clickButton(dialog, "ok");
        });
        // add opens an empty card and, on "ok", saves the client and moves the current row to it.
        tab->add();
        const qint64 vera = tab->currentKod();
        QCOMPARE(SqlQuery::scalar(db(), "select CLIENTFIO from SCLIENT where kod = :k", {{"k", vera}}).toString(),
                 QStringLiteral("Сидорова Вера"));
        QCOMPARE(SqlQuery::scalar(db(), "select CLIENTKARTAPR from SCLIENT where kod = :k", {{"k", vera}}).toInt(), 10);
        QCOMPARE(count(QStringLiteral("select count(*) from SKASSA where kod_sclient = %1").arg(vera)), 1);
        // Saving moves the draft payment to the new client's key and leaves no row at or below
        // zero.
        QCOMPARE(count("select count(*) from SKASSA where kod_sclient <= 0"), 0);
        // The number 16 is taken only when the card is saved.
        QCOMPARE(Counters::current(db(), Counter::Client), 16);
        // The new row's balance arrives on a later turn of the event loop, hence the QTRY.
        QTRY_COMPARE(tab->grid()->model()->index(tab->grid()->currentIndex().row(), 7).data().toString(),
                     QStringLiteral("500,00"));
    }

    void aRefusedSaveKeepsTheCardAndCancelLeavesNothingBehind()
    {
        auto tab = openTab();
        onNextDialog([this](QWidget *dialog) {
            onNextDialog([](QWidget *payment) {
                payment->findChild<MoneyBox *>("amount")->setMoney(rub("300"));
                clickButton(payment, "ok");
            });
            // The payment and the sale below each leave a draft cash row under a negative key, two
            // in all.
            clickButton(dialog, "addPayment");
            onNextDialog([](QWidget *sale) {
                sale->findChild<QComboBox *>("type")->setCurrentIndex(0);
                clickButton(sale, "ok");
            });
            clickButton(dialog, "addSubscription");
            QCOMPARE(dialog->findChild<FlatListView *>("subscriptions")->model()->rowCount(), 1);
            // The open card holds its draft: tidying away the drafts of
            // cards nobody has open leaves it.
            QCOMPARE(ClientAccount::dropOrphanDrafts(db()), 0);
            QCOMPARE(count("select count(*) from SKASSA where kod_sclient < 0"), 2);
            // No name: the card stays open with the reason.
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Укажите Ф.И.О. клиента!"}));
            // Cancelling a new card removes its drafts: no client, cash, subscription or
            // subscription service rows stay behind.
            clickButton(dialog, "cancel");
        });
        tab->add();
        QCOMPARE(count("select count(*) from SCLIENT"), 3);
        QCOMPARE(count("select count(*) from SKASSA"), 0);
        QCOMPARE(count("select count(*) from ABONEMENTCLIENT"), 0);
        QCOMPARE(count("select count(*) from ABONEMENTCLIENTSERVICE"), 0);
        // The proposed number 16 was never taken, so the counter stays at 15.
        QCOMPARE(Counters::current(db(), Counter::Client), 15);
    }

    void sellsASubscriptionTakingTheCreditIntoAccount()
    {
        // Anna's credit of 1 000, which the sale will use up.
        ClientAccount::add(db(), m_anna, {QDateTime::currentDateTime(), rub("1000"), true, "Предоплата", 1});
        auto tab = openTab();
        tab->grid()->setCurrentRow(0);
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QComboBox *>("cardType")->currentText(), QStringLiteral("Золотая"));
            QCOMPARE(dialog->findChild<QLineEdit *>("balance")->text(), QStringLiteral("1 000,00"));
            onNextDialog([](QWidget *sale) {
                QCOMPARE(sale->findChild<QComboBox *>("card")->currentText(), QStringLiteral("Золотая"));
                QCOMPARE(sale->findChild<QSpinBox *>("number")->value(), 1);
                sale->findChild<QComboBox *>("type")->setCurrentIndex(0);
                // The count comes from the type's four visits.
                QCOMPARE(sale->findChild<QSpinBox *>("count")->value(), 4);
                // 4 × (1 000 + 500) = 6 000, and the gold card's 10 percent gives 5 400.
                QCOMPARE(sale->findChild<QLineEdit *>("cost")->text(), QStringLiteral("6 000,00"));
                QCOMPARE(sale->findChild<QLineEdit *>("discounted")->text(), QStringLiteral("5 400,00"));
                // Proposed for the cash desk: 5 400 less the 1 000 credit, which is 4 400.
                QCOMPARE(sale->findChild<MoneyBox *>("toCash")->money(), rub("4400"));
                clickButton(sale, "ok");
            });
            clickButton(dialog, "addSubscription");
            // 1 000 + 4 400 paid against 5 400 charged leaves 0. The account now lists the
            // prepayment and the sale's cash.
            QCOMPARE(dialog->findChild<QLineEdit *>("balance")->text(), QStringLiteral("0,00"));
            QCOMPARE(dialog->findChild<FlatListView *>("account")->model()->rowCount(), 2);
            // Opened and saved unchanged: nothing more to take.
            onNextDialog([](QWidget *sale) {
                // A sold subscription's number can no longer be changed, and with the price
                // already paid there is nothing to take.
                QVERIFY(!sale->findChild<QSpinBox *>("number")->isEnabled());
                QCOMPARE(sale->findChild<MoneyBox *>("toCash")->money(), Money());
                clickButton(sale, "ok");
            });
            clickButton(dialog, "editSubscription");
            QCOMPARE(dialog->findChild<FlatListView *>("account")->model()->rowCount(), 2);
            // Cancelling the card of an existing client does not undo the sale; the checks below
            // find its cash row and the subscription counter at 1.
            clickButton(dialog, "cancel");
        });
        tab->edit();
        QCOMPARE(count("select count(*) from SKASSA where kod_sarticle = 27"), 1);
        QCOMPARE(Counters::current(db(), Counter::Subscription), 1);
        QCOMPARE(tab->grid()->model()->index(0, 7).data().toString(), QStringLiteral("0,00"));
    }

    // A visit priced 1 666,6667 sold three times is proposed as 5 000,00 to
    // take, and the cash desk gets 5 000,00, never 5 000,0001.
    void aSaleIsProposedAndPaidInWholeKopecks()
    {
        SubscriptionTypeData third;
        third.abonementname = "Три ухода";
        third.abonementcount = 3;
        // 3 × 1 666,6667 comes to 5 000,0001, which the sale must round to whole kopecks.
        third.services = {{"Уход", 3600, rub("500"), rub("1666.6667"), 40}};
        const qint64 type = SubscriptionTypes::add(db(), third);
        auto tab = openTab();
        tab->grid()->setCurrentRow(1);
        onNextDialog([type](QWidget *dialog) {
            onNextDialog([type](QWidget *sale) {
                // With entry 0 the discounted price equals the rounded full price, so this choice
                // applies no discount.
                sale->findChild<QComboBox *>("card")->setCurrentIndex(0);
                auto *types = sale->findChild<QComboBox *>("type");
                types->setCurrentIndex(types->findData(type));
                QCOMPARE(sale->findChild<QLineEdit *>("discounted")->text(), QStringLiteral("5 000,00"));
                auto *toCash = sale->findChild<MoneyBox *>("toCash");
                QCOMPARE(toCash->money(), rub("5000"));
                // The box groups digits with non-breaking spaces, and those are swapped for plain
                // spaces before comparing.
                QCOMPARE(toCash->text().replace(QChar(0x00A0), QLatin1Char(' ')), QStringLiteral("5 000,00"));
                // Saves a picture of the sale dialog under this name.
                saveShot(sale, "subscription_sale_in_kopecks");
                clickButton(sale, "ok");
            });
            clickButton(dialog, "addSubscription");
            clickButton(dialog, "cancel");
        });
        tab->edit();
        // Money is kept in units of 0,0001, as rub("1666.6667") needs, so 50 000 000 units is
        // exactly 5 000,00.
        QCOMPARE(count("select KassaSumma from SKASSA where kod_sarticle = 27"), 50'000'000);
    }

    void printsTheStatementFromTheListAndTheCard()
    {
        ClientAccount::add(db(), m_anna, {QDateTime(QDate(2026, 3, 2), QTime(10, 0)), rub("750"), true, "Предоплата", 1});
        auto tab = openTab();
        tab->grid()->setCurrentRow(0);
        // One statement is printed from the list for the current client, and the second comes from
        // the card's button below.
        tab->print();
        onNextDialog([](QWidget *dialog) {
            clickButton(dialog, "printStatement");
            clickButton(dialog, "cancel");
        });
        tab->edit();
        const QStringList files = m_f->printed("*.xlsx");
        QCOMPARE(files.size(), 2);
        // Each statement workbook must hold the band of account lines.
        for (const QString &file : files)
            QVERIFY(XlsxCells(file).bands().contains(QStringLiteral("KassaLine")));
    }

    void deletingAsksAndKeepsTheMoney()
    {
        ClientAccount::add(db(), m_ivan, {QDateTime::currentDateTime(), rub("100"), true, "Оплата", 1});
        auto tab = openTab();
        tab->grid()->setCurrentRow(1);
        // The queued answer refuses the first removal, so the list keeps all three rows.
        m_f->prompt().answers = {false};
        tab->remove();
        QCOMPARE(names(*tab).size(), 3);
        // The second removal has no queued "no" and goes through.
        tab->remove();
        // The question as ever, though the client's money stays.
        QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить запись?")));
        QCOMPARE(names(*tab), QStringList({"Иванова Анна", "Петрова Ольга"}));
        // Ivan's payment row stays after his removal.
        QCOMPARE(count("select count(*) from SKASSA"), 1);
    }

    // Rows pair a set of rights that lacks one right with the command button that needs it.
    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaClients->setRights(rights);
        auto tab = openTab();
        clickButton(tab.get(), command.toLatin1().constData());
        // Each command refused for want of its right shows the one message and changes nothing.
        // Removal counts as changing: active clients are those with CLIENTDELETE = 0.
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(count("select count(*) from SCLIENT where CLIENTDELETE = 0"), 3);
    }

    // In the application the personal account of every card, the long-lived
    // directory's and a tab's, takes and changes cash through the order
    // payment dialog.
    void theCardsAccountPaysThroughTheOrderPaymentDialog()
    {
        // With the orders windows registered too, the application's wiring supplies the payment
        // dialog, not the one set up in init.
        const auto main = m_f->mainWindow({Clients::registerWindows, Orders::registerWindows});
        main->show();
        main->run(MenuCommand::MDIClients);
        // The tab opened by the menu command, which shows the long-lived directory's rows.
        auto *tab = qobject_cast<TfmMDIClients *>(main->openWindow(MenuCommand::MDIClients));
        QVERIFY(tab);
        auto *directory = main->longLived<TfmSpravkaClients>();
        const QString annasCash = QStringLiteral("select KassaSumma from SKASSA where kod_sclient = %1").arg(m_anna);
        tab->grid()->setCurrentRow(tab->grid()->findKey(m_anna));
        QCOMPARE(tab->currentKod(), m_anna);
        onNextDialog([](QWidget *dialog) {
            onNextDialog([](QWidget *payment) {
                QCOMPARE(payment->objectName(), QStringLiteral("fmOplataUslugiTovar"));
                QCOMPARE(payment->findChild<QLineEdit *>("client")->text(), QStringLiteral("Иванова Анна"));
                QVERIFY(payment->findChild<QRadioButton *>("income")->isChecked());
                payment->findChild<MoneyBox *>("amount")->setMoney(rub("700"));
                payment->findChild<QLineEdit *>("note")->setText("Предоплата");
                clickButton(payment, "ok");
            });
            clickButton(dialog, "addPayment");
            QCOMPARE(dialog->findChild<QLineEdit *>("balance")->text(), QStringLiteral("700,00"));
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(count(QStringLiteral("select count(*) from SKASSA where kod_sclient = %1").arg(m_anna)), 1);
        QCOMPARE(SqlQuery::scalar(db(), annasCash).toLongLong(), rub("700").units());

        // The long-lived directory's card changes the row through the same dialog.
        directory->refresh();
        directory->grid()->setCurrentRow(directory->grid()->findKey(m_anna));
        QCOMPARE(directory->currentKod(), m_anna);
        onNextDialog([](QWidget *dialog) {
            // Selects the 700 payment so that "editPayment" opens it with its amount.
            dialog->findChild<FlatListView *>("account")->setCurrentRow(0);
            onNextDialog([](QWidget *payment) {
                QCOMPARE(payment->objectName(), QStringLiteral("fmOplataUslugiTovar"));
                QCOMPARE(payment->findChild<MoneyBox *>("amount")->money(), rub("700"));
                payment->findChild<MoneyBox *>("amount")->setMoney(rub("650"));
                clickButton(payment, "ok");
            });
            clickButton(dialog, "editPayment");
            QCOMPARE(dialog->findChild<QLineEdit *>("balance")->text(), QStringLiteral("650,00"));
            clickButton(dialog, "ok");
        });
        directory->edit();
        // Editing changes the payment row in place: still one row, now 650.
        QCOMPARE(count(QStringLiteral("select count(*) from SKASSA where kod_sclient = %1").arg(m_anna)), 1);
        QCOMPARE(SqlQuery::scalar(db(), annasCash).toLongLong(), rub("650").units());
    }

    void choosesAClientForTheDirectoryChooserAndTheOrderEditor()
    {
        const auto main = m_f->mainWindow({Clients::registerWindows});
        auto *clients = main->longLived<TfmSpravkaClients>();
        QVERIFY(clients);
        // The filter typed last stays in force.
        filter(clients, "name", "петр");
        onNextDialog([](QWidget *vibor) {
            QVERIFY(vibor->findChild<QRadioButton *>("clients")->isChecked());
            onNextDialog([](QWidget *directory) {
                QVERIFY(directory->findChild<QWidget *>("chooserBar")->isVisible());
                // Only Olga matches "петр".
                QCOMPARE(directory->findChild<FlatListView *>("grid")->model()->rowCount(), 1);
                clickButton(directory, "choose");
            });
            clickButton(vibor, "ok");
        });
        main->fmViborSpravka()->exec();
        // The reference chooser dialog keeps the chosen client's key in kod_sclient.
        QCOMPARE(main->fmViborSpravka()->kod_sclient, m_olga);

        filter(clients, "name", "");
        onNextDialog([](QWidget *directory) {
            directory->findChild<FlatListView *>("grid")->setCurrentRow(0);
            clickButton(directory, "choose");
        });
        // Called with no name or phone, chooseClient opens on the list as it stands, and row 0 is
        // then chosen.
        const std::optional<ClientChoice> chosen = clients->chooseClient();
        QVERIFY(chosen);
        QCOMPARE(chosen->kod, m_anna);
        QCOMPARE(chosen->CLIENTKOD, 1);
        QCOMPARE(chosen->CLIENTKARTA, QStringLiteral("A-100"));
        QCOMPARE(chosen->CLIENTTEL, QStringLiteral("+7 912 111-22-33"));

        // After the directory has served as a chooser, the menu still opens it as a tab.
        main->show();
        main->run(MenuCommand::MDIClients);
        QVERIFY(qobject_cast<TfmMDIClients *>(main->openWindow(MenuCommand::MDIClients)));
    }

    void theOrderEditorChoosesAmongSubscriptionsWithVisitsLeft()
    {
        TfmComboAbonement chooser(m_f->dm());
        // Anna has no subscription yet, so choose gives no key and opens no dialog.
        QVERIFY(!chooser.choose(m_anna, QDate(2026, 3, 10)));   // none at all
        const qint64 first = SalonRows::subscription(db(), m_anna, 2, 0, {rub("100")});
        const qint64 second = SalonRows::subscription(db(), m_anna, 1, 0, {rub("100")});
        // Both subscriptions are given the same period, which covers the day asked for below.
        SqlQuery::run(db(), "update ABONEMENTCLIENT set abonementdatestart = '2026-03-01', abonementdateend = '2026-03-31'");
        SqlQuery::run(db(), "update ABONEMENTCLIENT set abonementnomer = 2, abonementdata = '2026-03-05' where kod = :k",
                      {{"k", second}});
        onNextDialog([](QWidget *dialog) {
            auto *list = dialog->findChild<FlatListView *>("subscription");
            QCOMPARE(list->model()->rowCount(), 2);
            // The test expects the second subscription to be current when the dialog opens.
            QCOMPARE(list->currentRow(), 1);
            // Two of one type told apart by number, day of sale and visits left.
            const QAbstractItemModel *rows = list->model();
            QStringList captions, lines[2];
            for (int column = 0; column < rows->columnCount(); ++column) {
                captions << rows->headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < 2; ++row)
                    lines[row] << rows->index(row, column).data().toString();
            }
            QCOMPARE(captions, QStringList({"№", "Абонемент", "Продан", "С", "По", "Посещений", "Осталось"}));
            // Visits and left are equal because no order has used either subscription.
            QCOMPARE(lines[0], QStringList({"1", "Абонемент", "01.03.2026", "01.03.2026", "31.03.2026", "2", "2"}));
            QCOMPARE(lines[1], QStringList({"2", "Абонемент", "05.03.2026", "01.03.2026", "31.03.2026", "1", "1"}));
            saveShot(dialog, "subscription_chooser");
            list->setCurrentRow(0);
            clickButton(dialog, "ok");
        });
        // choose returns the key of the row current when "ok" is clicked, here the first
        // subscription.
        QCOMPARE(chooser.choose(m_anna, QDate(2026, 3, 10)), std::optional<qint64>(first));
    }

    // Two screen sizes; the data tag is appended to every picture's file name.
    void demoSalonPictures_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1024x600") << QSize(1024, 600);
    }

    void demoSalonPictures()
    {
        QFETCH(QSize, screen);
        const QString tag = QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag());
        // A small demo salon, for looking at the directory and a card.
        m_fmSpravkaClients.reset();
        m_f = std::make_unique<WindowFixture>();
        // Fills the new database with a generated salon of one year, three masters, eight orders a
        // day and sixty clients.
        DemoData::fill(db(), {.years = 1, .masters = 3, .ordersPerDay = 8, .clients = 60, .today = {2026, 3, 1}});
        m_fmSpravkaClients = std::make_unique<TfmSpravkaClients>(m_f->dm());
        m_fmSpravkaClients->setRights({true, true, true});
        // A tab has the screen less the main window's title, menu and tab bars.
        auto tab = shown(std::make_unique<TfmMDIClients>(*m_fmSpravkaClients), screen.width(), screen.height() - 110);
        QVERIFY(tab->grid()->model()->rowCount() > 0);
        // Waits for the balances of the first row, which arrive on a later turn of the event loop.
        QTRY_VERIFY(!tab->grid()->model()->index(0, 7).data().toString().isEmpty());
        saveShot(tab.get(), "client_directory" + tag);
        // A client with subscriptions who has the most ZPLAN rows, so that the card's subscription
        // and visit pages are not empty.
        const qint64 busiest =
            count("select kod_sclient from ABONEMENTCLIENT where kod_sclient > 0 group by kod_sclient"
                  " order by (select count(*) from ZPLAN where kod_sclient = ABONEMENTCLIENT.kod_sclient) desc limit 1");
        tab->grid()->setCurrentRow(tab->grid()->findKey(busiest));
        onNextDialog([tag, screen](QWidget *dialog) {
            // The card must fit the screen less 40 pixels.
            QVERIFY(dialog->width() <= screen.width() && dialog->height() <= screen.height() - 40);
            auto *pages = dialog->findChild<QTabWidget *>("pages");
            QCOMPARE(pages->count(), 4);
            const char *shots[] = {"client_card_details", "client_card_subscriptions", "client_card_account",
                                   "client_card_visits"};
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                // A short wait lets the newly shown page lay out and paint before its picture is
                // taken.
                QTest::qWait(10);
                saveShot(dialog, QString::fromLatin1(shots[page]) + tag);
            }
            QVERIFY(dialog->findChild<FlatListView *>("subscriptions")->model()->rowCount() > 0);
            QVERIFY(dialog->findChild<QTreeView *>("visits")->model()->rowCount() > 0);
            clickButton(dialog, "cancel");
        });
        tab->edit();
    }
};

// Creates the application object and runs every private slot in turn, with init before and cleanup
// after each test.
QTEST_MAIN(TestClientDirectoryWindow)
#include "tst_client_directory_window.moc"
