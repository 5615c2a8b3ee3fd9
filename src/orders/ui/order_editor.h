#pragma once

#include "orders/order_book.h"
#include "orders/order_editor_data.h"
#include "orders/order_series.h"

#include <QDialog>

#include <functional>
#include <optional>

class GoodsLinesModel;
class QCheckBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;
class OfferedClientsModel;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimeEdit;
class ServiceLinesModel;
class TDM;
class TfmComboAbonement;
class TfmSpravkaMaterial;
class TfmSpravkaUslug;

// The order editor, fmNewZakaz: who the client is, the services and goods
// of the order with their prices and the client's discount, the master and
// the time. It writes nothing itself: OK hands what it holds to the save
// the journal gives (booking or saving an edited order), and when that
// refuses, the reason is shown and the editor stays open with everything
// the user entered.
class TfmNewZakaz : public QDialog
{
    Q_OBJECT
public:
    // The journal's command: books or saves the draft, asking confirmBusy
    // when the master is busy at that time.
    using Save = std::function<void(const OrderDraft &draft, const ConfirmBusy &confirmBusy)>;
    // The journal's command for a repeated booking: books the series, the
    // taken dates left out or booked as the administrator chose.
    using SaveSeries = std::function<void(const OrderDraft &draft, const SeriesRepeat &repeat, OrderSeries::Clashes clashes)>;
    // Shows the client directory as a chooser, opened on the first client
    // whose name and phone begin with the texts given (letter case
    // ignored); the key of the client chosen, or nothing when cancelled.
    using ClientChooser =
        std::function<std::optional<qint64>(QWidget *parent, const QString &name, const QString &phone)>;

    // The choosers it opens: the service and goods catalogues and the
    // client's subscriptions (none in a test that fills the lines itself).
    TfmNewZakaz(TDM &dm, TfmSpravkaUslug *services, TfmSpravkaMaterial *goods, TfmComboAbonement *subscriptions,
                QWidget *parent = nullptr);

    void setClientChooser(ClientChooser chooser) { m_chooseClient = std::move(chooser); }

    // A new order of state zakaztype (0 "Предварительная запись", 1 "Новый
    // заказ") for a master on a day, at the time chosen in the journal.
    void prepareNew(OrderState zakaztype, const QDate &date, const QTime &start, const QTime &end, qint64 kod_swork);
    // A stored order; zakazisp: it is executed, and OK refuses to save it.
    void prepareEdit(qint64 kod, const OrderDraft &order, bool zakazisp);

    // Shows the editor until a save goes through (true) or the user cancels
    // (false). With saveSeries, a new pre-booking may be repeated.
    bool run(const Save &save, const SaveSeries &saveSeries = {});

    // What the editor holds now.
    OrderDraft draft() const;
    // Whether the booking is to repeat, and how.
    bool repeating() const;
    SeriesRepeat repeat() const;
    qint64 kodcl() const { return m_client.kod; }
    Percent pr() const { return m_client.cardPercent; }

    // The text of the name box, and the box with its list of the clients
    // who are neither black-listed nor taken off.
    QLineEdit *clientName() const { return m_name; }
    QComboBox *clientList() const { return m_names; }
    ServiceLinesModel *services() const { return m_services; }
    GoodsLinesModel *goods() const { return m_goods; }

public Q_SLOTS:
    void accept() override;
    // The buttons beside the lists and the client directory's button.
    void addServices();
    void removeService();
    void addGoods();
    void removeGoods();
    void chooseClient();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window from its parts; `b` are the buttons of the action table, in its order.
    void layOut(const QList<QPushButton *> &b);
    QWidget *clientGroup(QPushButton *choose);
    QWidget *linesGroup(const QString &title, QTableView *view, QLabel *totals, QPushButton *add, QPushButton *remove);
    QWidget *orderFields();
    QWidget *repeatFields();
    void saveSeries();
    void wireSignals();
    void prepare(const QDate &date, qint64 kod_swork);
    void pickClient(int row);
    void completeName();
    void search(OrderEditorData::ClientSearch field, const QString &text);
    void showClient(const OrderClient &client, std::optional<OrderEditorData::ClientSearch> typedIn = {});
    void offerSubscriptions();
    void addSubscription(qint64 kod_abonementclient);
    void fitEndToServices();
    void updateTotals();
    QTableView *linesView(QAbstractItemModel *model, const char *name);

    TDM &m_dm;
    TfmSpravkaUslug *m_servicesDirectory;
    TfmSpravkaMaterial *m_goodsDirectory;
    TfmComboAbonement *m_fmComboAbonement;
    ClientChooser m_chooseClient;
    Save m_save;
    SaveSeries m_saveSeries;

    qint64 m_kod = 0;           // the order edited, 0 for a new one
    OrderState m_zakaztype = OrderState::Booked;
    bool m_zakazisp = false;
    OrderClient m_client;       // kod 0 while the client typed is not in the directory
    qint64 m_offeredClient = 0; // the client whose subscriptions were last offered
    QDate m_date;

    QLineEdit *m_number;
    QLineEdit *m_card;
    OfferedClientsModel *m_offered;
    QComboBox *m_names;
    QLineEdit *m_name;
    QLineEdit *m_phone;
    ServiceLinesModel *m_services;
    GoodsLinesModel *m_goods;
    QTableView *m_servicesView;
    QTableView *m_goodsView;
    QLabel *m_servicesTotals;
    QLabel *m_goodsTotals;
    QLineEdit *m_note;
    QLineEdit *m_dateShown;
    QComboBox *m_master;
    QTimeEdit *m_start;
    QTimeEdit *m_end;
    QLineEdit *m_total;
    QPushButton *m_ok;
    // How a new pre-booking repeats: every so many weeks, so many times or until a date.
    QWidget *m_repeatRow;
    QCheckBox *m_repeat;
    QSpinBox *m_repeatWeeks;
    QRadioButton *m_repeatByCount;
    QSpinBox *m_repeatTimes;
    QRadioButton *m_repeatByDate;
    QDateEdit *m_repeatUntil;
};
