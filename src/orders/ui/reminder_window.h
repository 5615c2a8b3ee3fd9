#pragma once

#include "core/ui/journal_window.h"

#include <QList>
#include <QString>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class TfmMain;

// «Напоминания»: the bookings of a day (tomorrow when it opens) with the
// client's phone and a ready text, the current one's whole under the list. A click on «Сообщено» (or the command of
// that name) ticks or clears the booking's tick. With the salon's SMS
// gateway given ([Reminders] Url), «Отправить SMS» sends every ticked
// booking not yet sent, one request each, and keeps each answer; without
// one the button stays off and the window says why. «Печать» saves the list
// as a spreadsheet.
class TfmNapominaniya : public JournalWindow
{
    Q_OBJECT
public:
    // `user` is who a tick is recorded under; `gatewayUrl` may be empty.
    TfmNapominaniya(TDM &dm, const QString &user, const QString &gatewayUrl, QWidget *parent = nullptr);
    ~TfmNapominaniya() override;

    bool isSending() const { return !m_queue.isEmpty() || m_reply; }

public Q_SLOTS:
    // Ticks or clears the current booking.
    void toggleTold();
    // Sends the ticked bookings not yet sent.
    void send();

Q_SIGNALS:
    // The last answer of a sending is recorded.
    void sendingFinished();

protected:
    QString datasetName() const override;
    DatasetParams params() const override;
    void printJournal() override;

private:
    struct Outgoing {
        qint64 order;
        QString address;
    };
    void showText();
    void sendNext();
    void answered(QNetworkReply *reply, qint64 order);
    void finishSending();

    QString m_user;
    QString m_gatewayUrl;
    QNetworkAccessManager *m_network = nullptr;
    QProgressBar *m_progress;
    QLabel *m_note;
    QPlainTextEdit *m_text;
    QList<Outgoing> m_queue;
    QNetworkReply *m_reply = nullptr;
    int m_total = 0;
    int m_delivered = 0;
};

void registerReminderWindow(TfmMain &main);
