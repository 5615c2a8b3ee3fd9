#pragma once

#include "clients/ui/client_card_dialog.h"
#include "core/ui/directory_window.h"

#include <QString>

#include <optional>

class ClientRowsModel;
class FlatListView;
class QCheckBox;
class QLineEdit;
class TDM;

// The client a chooser hands back: what the order editor fills its client
// fields with, and the key for the directory chooser.
struct ClientChoice {
    qint64 kod = 0;
    qint64 CLIENTKOD = 0;
    QString CLIENTFIO;
    QString CLIENTTEL;
    QString CLIENTKARTA;
};

// "Справочник клиентов": the clients with their discount and balance, a
// debt in red and black-listed clients on red. The four filters on top
// (number, name, card number, telephone) list the clients whose field
// begins with the text typed, letter case ignored; the checked ones must
// all match, and they stay in force across refreshes and choices.
// Double-clicking a client opens its card. The long-lived instance
// fmSpravkaClients also chooses a client for the order editor and the
// directory chooser.
class TfmSpravkaClients : public DirectoryWindow
{
    Q_OBJECT
public:
    explicit TfmSpravkaClients(TDM &dm, QWidget *parent = nullptr);
    ~TfmSpravkaClients() override;

    TDM &dm() const { return m_dm; }

    // The key of the current client, 0 when the list is empty.
    qint64 currentKod() const;
    std::optional<ClientChoice> currentClient() const;
    // Shows the directory as a chooser, opened on the first listed client
    // whose name and phone begin with `name` and `phone` (letter case
    // ignored; on the first row when none does): the client chosen, or
    // nothing when the choice was cancelled or the list is empty.
    std::optional<ClientChoice> chooseClient(const QString &name = {}, const QString &phone = {});

    FlatListView *grid() const { return m_grid; }
    TfmAddEditClient *fmAddEditClient() const { return m_card; }

    // The payment window of the client cards. Set on the long-lived
    // directory, it serves its own card and the card of every tab opened
    // from it afterwards.
    void setPaymentWindow(const TfmAddEditClient::PaymentWindow &window);
    const TfmAddEditClient::PaymentWindow &paymentWindow() const { return m_paymentWindow; }

protected:
    void addRow() override;
    void editRow() override;
    void removeRow() override;
    // "Обновить": every client read anew.
    void reload() override;
    // The client statement of the current client.
    void printList() override;
    // The list is kept current by the writes it hears of.
    void chooserShown() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filterChanged();
    void fitNames();
    void catchUp();
    void goTo(qint64 kod);

    TDM &m_dm;
    ClientRowsModel *m_rows;
    FlatListView *m_grid;
    struct Filter {
        QCheckBox *on;
        QLineEdit *text;
    };
    Filter m_filters[4];
    QString m_openOn[2];   // the name and phone the chooser opens on
    bool m_namesDragged = false;   // the user set a width: the names no longer follow the window
    TfmAddEditClient *m_card;
    TfmAddEditClient::PaymentWindow m_paymentWindow;
};

// The tab of the client directory opened from the main menu.
class TfmMDIClients : public TfmSpravkaClients
{
    Q_OBJECT
public:
    explicit TfmMDIClients(TfmSpravkaClients &fmSpravkaClients);
};
