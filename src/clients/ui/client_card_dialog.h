#pragma once

#include "clients/client_directory.h"
#include "core/money.h"
#include "core/ui/command_panel.h"
#include "core/ui/edit_dialog.h"

#include <QDate>

#include <functional>
#include <optional>

class DatasetModel;
class DateBox;
class DirectoryTreeModel;
class FlatListView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTreeView;
class TDM;
class TfmAddEditAbonementClient;

// "Сведения о клиенте": the card of one client. Its pages: the details with
// the discount card, the subscriptions sold, the personal account (the
// client's cash rows) and the orders and visits as a tree; the box
// "Баланс" shows the balance with each sum rounded to kopecks.
//
// What is sold or paid on the pages is recorded at once. On a new card it
// is recorded under the card's draft key (ClientAccount): saving gives it
// to the new client in the same transaction, closing the card removes it.
class TfmAddEditClient : public EditDialog
{
    Q_OBJECT
public:
    TfmAddEditClient(TDM &dm, QWidget *parent = nullptr);

    // Shows the card of client `kod`, or of a new client for 0, until it is
    // saved (the client's key) or closed (nothing).
    std::optional<qint64> open(qint64 kod);

    // The client the pages record for: its key, or the draft key of a new card.
    qint64 kod_sclient() const { return m_kod; }
    // As shown in "Баланс".
    Money balance() const { return m_balance; }

    // The payment window of the personal account, given by the orders
    // subsystem: it records a payment (kod_skassa 0) or changes the row
    // kod_skassa for the client, dated dt, and says whether it saved.
    using PaymentWindow = std::function<bool(QWidget *parent, qint64 kod_sclient, const QString &unsavedName,
                                             qint64 kod_skassa, const QDate &dt)>;
    void setPaymentWindow(PaymentWindow window) { m_paymentWindow = std::move(window); }

    QTabWidget *pages() const { return m_pages; }
    FlatListView *subscriptions() const { return m_subscriptionGrid; }
    FlatListView *account() const { return m_accountGrid; }
    QTreeView *visits() const { return m_visits; }
    TfmAddEditAbonementClient *fmAddEditAbonementClient() const { return m_sale; }

public Q_SLOTS:
    void addSubscription();
    void editSubscription();
    void removeSubscription();
    void addPayment();
    void editPayment();
    void removePayment();
    // The client statement of a saved client.
    void printStatement();

private:
    void fill(qint64 kod);
    ClientData client() const;
    // Reads the pages and the balance again.
    void refreshPages();
    bool pay(qint64 kod_skassa, const QDate &dt);
    QWidget *detailsPage();
    QWidget *visitsPage();
    // A page of a list with its commands beside it and in its context menu.
    void addListPage(const QString &caption, FlatListView *list, const QList<CommandPanel::Command> &commands);

    TDM &m_dm;
    qint64 m_kod = 0;
    bool m_new = false;
    Money m_balance;
    QSpinBox *m_number;
    qint64 m_proposed = 0;   // the number offered to a new client
    QLineEdit *m_name;
    DateBox *m_birthday;
    QLineEdit *m_tel;
    QLineEdit *m_address;
    QLineEdit *m_tel2;
    QLineEdit *m_note;
    QLineEdit *m_cardNumber;
    DateBox *m_cardDate;
    QComboBox *m_cardType;
    QLineEdit *m_balanceBox;
    QCheckBox *m_black;
    QTabWidget *m_pages;
    DatasetModel *m_subscriptionRows;
    FlatListView *m_subscriptionGrid;
    DatasetModel *m_accountRows;
    FlatListView *m_accountGrid;
    DirectoryTreeModel *m_visitRows;
    QTreeView *m_visits;
    TfmAddEditAbonementClient *m_sale;
    PaymentWindow m_paymentWindow;
};
