/*
 * Lists one day's bookings with a ready reminder text, keeps a per-booking «Сообщено» tick, and
 * sends SMS through an HTTP gateway one booking at a time. A sending is a chain: send() builds the
 * queue from the rows, sendNext() takes one entry and issues a GET, answered() records that answer
 * and calls sendNext() again, and finishSending() runs once the queue is empty. Only one request
 * is out at any moment, and m_queue together with m_reply make isSending() true for the whole
 * chain. The destructor empties the queue and cuts off the pending reply, so a closed tab stops
 * the chain.
 */
#include "orders/ui/reminder_window.h"

#include "core/app_settings.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "orders/reminders.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace {

// Zero-based position of "told" in the columns set in the constructor (time 0, client 1, phone 2,
// master 3, services 4, told 5); reordering those columns means moving this too.
constexpr int ToldColumn = 5;
// A gateway that keeps the program waiting longer is taken as not answering.
constexpr int AnswerTimeoutMs = 15000;
// Enough of a body to tell an error; the rest is the gateway's affair.
constexpr qint64 BodyKept = 400;

} // namespace

// The URL is trimmed, so a value of only spaces counts as empty and switches sending off just as a
// missing one does.
TfmNapominaniya::TfmNapominaniya(TDM &dm, const QString &user, const QString &gatewayUrl, QWidget *parent)
    : JournalWindow(dm, Dates::Day, parent)
    , m_user(user)
    , m_gatewayUrl(gatewayUrl.trimmed())
    , m_progress(new QProgressBar(this))
    , m_note(new QLabel(this))
    , m_text(new QPlainTextEdit(this))
{
    setObjectName("fmNapominaniya");
    setWindowTitle(QStringLiteral("Напоминания"));
    setColumns({{"zakaztimebegin", QStringLiteral("Время"), true},
                {"CLIENTFIO", QStringLiteral("Клиент")},
                {"phone", QStringLiteral("Телефон")},
                {"WORKNAME", QStringLiteral("Мастер")},
                {"services", QStringLiteral("Услуги")},
                {"told", QStringLiteral("Сообщено")},
                {"Answer", QStringLiteral("Ответ шлюза")}});
    // Rows are keyed by the order's kod, which toggleTold() and send() read back as the order to
    // record against.
    setKeyField("kod");
    grid()->setToolTip(QStringLiteral("Щелчок в столбце «Сообщено» ставит или снимает отметку"));
    // Changes to any of these tables reload the list, so ticks and gateway answers written here
    // show up after refresh().
    reloadOnChangesOf({"ZPLAN", "ZSERVICE", "SCLIENT", "SWORK", "REMINDER", "ONLINEBOOKING", "SMAIN"});

    using Command = CommandPanel::Command;
    commands()->add(Command{QStringLiteral("Сообщено"), "told", nullptr, [this] { toggleTold(); }});
    commands()->add(Command{QStringLiteral("Отправить SMS"), "send", nullptr, [this] { send(); }, CommandPanel::Button});
    commands()->button("print")->setText(QStringLiteral("В таблицу"));
    // toggleTold() works on the current row, so this relies on the click having already made the
    // clicked row current.
    connect(grid(), &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == ToldColumn)
            toggleTold();
    });

    m_progress->setObjectName("progress");
    m_progress->setFormat(QStringLiteral("Отправлено %v из %m"));
    m_progress->hide();
    m_note->setObjectName("sendNote");
    m_note->setWordWrap(true);
    // The button is switched off here, and send() also returns at once on an empty URL.
    if (m_gatewayUrl.isEmpty()) {
        commands()->button("send")->setEnabled(false);
        m_note->setText(QStringLiteral("Отправка SMS выключена: адрес шлюза не указан (ключ Url раздела [Reminders] "
                                       "файла настроек Tavrenix.ini). Сообщите клиентам по телефону и отметьте «Сообщено»."));
    } else {
        m_note->setText(QStringLiteral("«Отправить SMS» отправляет отмеченные записи, которым SMS ещё не ушло."));
    }
    // The text stays out of the list, whose width goes to the client and the
    // phone: the current booking's is shown whole, to read out or copy.
    m_text->setObjectName("reminderText");
    m_text->setReadOnly(true);
    m_text->setPlaceholderText(QStringLiteral("Текст напоминания выбранной записи"));
    // Four text lines plus a small margin, so the list keeps most of the height.
    m_text->setMaximumHeight(fontMetrics().lineSpacing() * 4 + 12);
    // Both the current-row change and a model reset refresh the text, so it still matches the
    // selection after the list reloads.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmNapominaniya::showText);
    connect(rows(), &QAbstractItemModel::modelReset, this, &TfmNapominaniya::showText);
    addUnderGrid(m_text);
    addUnderGrid(m_progress);
    addUnderGrid(m_note);
    // The window opens on tomorrow's bookings.
    setDay(QDate::currentDate().addDays(1));
}

TfmNapominaniya::~TfmNapominaniya()
{
    // A tab closed while sending: what is on its way is dropped unrecorded
    // (the booking stays unsent), and no answer reaches a window half gone.
    m_queue.clear();
    if (m_reply) {
        // Disconnecting has to come before abort(): abort() emits finished at once, and that would
        // otherwise run answered() and write to the database.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString TfmNapominaniya::datasetName() const
{
    return QStringLiteral("dbReminders");
}

DatasetParams TfmNapominaniya::params() const
{
    // The dataset is queried with the day currently shown as its only parameter.
    return DatasetParams{{"dt", day()}};
}

void TfmNapominaniya::printJournal()
{
    // Takes the place of printing: the day's list is exported, and runCommand reports any failure
    // to the user.
    runCommand(this, [this] { Reminders::exportList(dm(), day()); });
}

void TfmNapominaniya::showText()
{
    const int row = grid()->currentRow();
    // With no current row (an empty list) the text box is cleared.
    m_text->setPlainText(row < 0 ? QString() : rows()->value(row, u"text").toString());
}

void TfmNapominaniya::toggleTold()
{
    const int row = grid()->currentRow();
    if (row < 0)
        return;
    const qint64 order = rows()->value(row, u"kod").toLongLong();
    // The stored value is read and its opposite written, so each call flips the tick; the user and
    // the moment are stored with it.
    const bool told = rows()->value(row, u"told").toBool();
    // The list is reloaded only when the write succeeded, so a failed write leaves the shown tick
    // as it was.
    if (runCommand(this, [&] { Reminders::setTold(dm().db(), order, !told, m_user, QDateTime::currentDateTime()); }))
        refresh();
}

void TfmNapominaniya::send()
{
    // Guards against a second chain starting while one is running, even though the button is off
    // then.
    if (m_gatewayUrl.isEmpty() || isSending())
        return;
    QList<Outgoing> queue;
    int noPhone = 0, sentBefore = 0;
    // A row is queued only when it is ticked, not yet sent and has a phone the gateway accepts.
    // Example: three ticked rows, one already sent and one without a phone, give a queue of one
    // plus counts 1 and 1.
    for (int row = 0; row < rows()->rowCount(); ++row) {
        if (!rows()->value(row, u"told").toBool())
            continue;
        if (rows()->value(row, u"sent").toBool()) {
            ++sentBefore;
            continue;
        }
        const QString phone = Reminders::gatewayPhone(rows()->value(row, u"phone").toString());
        if (phone.isEmpty()) {
            ++noPhone;
            continue;
        }
        queue.append({rows()->value(row, u"kod").toLongLong(),
                      Reminders::gatewayAddress(m_gatewayUrl, phone, rows()->value(row, u"text").toString())});
    }
    // The message goes by precedence: missing phones first, then everything already sent,
    // otherwise nothing was ticked at all.
    if (queue.isEmpty()) {
        Prompt::info(this, noPhone > 0      ? QStringLiteral("У отмеченных записей без SMS нет телефона клиента.")
                           : sentBefore > 0 ? QStringLiteral("Всем отмеченным записям SMS уже отправлено.")
                                            : QStringLiteral("Нечего отправлять: отметьте «Сообщено» у записей, "
                                                             "которым нужно отправить SMS."));
        return;
    }
    // The network manager is created on the first sending and reused by later ones.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // Counters and progress are reset before the first request; m_total stays fixed for the chain,
    // and finishSending() compares m_delivered against it.
    m_queue = queue;
    m_total = int(queue.size());
    m_delivered = 0;
    m_progress->setRange(0, m_total);
    m_progress->setValue(0);
    m_progress->show();
    // The button stays off until finishSending() turns it back on.
    commands()->button("send")->setEnabled(false);
    sendNext();
}

void TfmNapominaniya::sendNext()
{
    // Both the exit after the last answer and the case of an empty queue end here.
    if (m_queue.isEmpty()) {
        finishSending();
        return;
    }
    // Taking the entry out empties the queue after the last request, but isSending() stays true
    // through m_reply until that answer arrives.
    const Outgoing next = m_queue.takeFirst();
    QNetworkRequest request{QUrl(next.address)};
    // A gateway silent for longer than this makes the reply finish with an error, so the chain
    // moves on instead of stalling.
    request.setTransferTimeout(AnswerTimeoutMs);
    m_reply = m_network->get(request);
    // The reply and the order are captured by value, so answered() still gets them after m_reply
    // has been reset.
    connect(m_reply, &QNetworkReply::finished, this, [this, reply = m_reply, order = next.order] { answered(reply, order); });
}

void TfmNapominaniya::answered(QNetworkReply *reply, qint64 order)
{
    // deleteLater() rather than delete, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    m_reply = nullptr;
    // Status 0 means no HTTP answer came (timeout, refused connection, abort); its error text is
    // then stored instead of the body.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString body = QString::fromUtf8(reply->read(BodyKept));
    if (status == 0)
        body = reply->errorString();
    // Only 2xx answers count as delivered, but every answer, failed or not, is recorded against
    // the order.
    if (status >= 200 && status < 300)
        ++m_delivered;
    // A failed write is reported by runCommand and does not stop the chain.
    runCommand(this, [&] { Reminders::recordAnswer(dm().db(), order, QDateTime::currentDateTime(), status, body); });
    m_progress->setValue(m_progress->value() + 1);
    sendNext();
}

void TfmNapominaniya::finishSending()
{
    m_progress->hide();
    commands()->button("send")->setEnabled(true);
    refresh();
    // Example: 5 queued and 3 answered with 2xx give failed = 2 and the second message.
    const int failed = m_total - m_delivered;
    Prompt::info(this, failed == 0 ? QStringLiteral("Отправлено SMS: %1.").arg(m_delivered)
                                   : QStringLiteral("Отправлено SMS: %1, не отправлено: %2 (ответ шлюза — в списке).")
                                         .arg(m_delivered)
                                         .arg(failed));
    // Emitted after the list reload and the summary, so a listener sees the recorded answers.
    Q_EMIT sendingFinished();
}

void registerReminderWindow(TfmMain &main)
{
    main.setWindowFactory(MenuCommand::Napominaniya,
                          {[](TfmMain &m) -> QWidget * {
                               const QString settings = AppSettings::locate();
                               // With no settings file found, the gateway stays empty and the
                               // window opens with sending switched off.
                               const QString gateway = settings.isEmpty() ? QString() : AppSettings(settings).remindersUrl();
                               return new TfmNapominaniya(m.dm(), m.userName(), gateway);
                           },
                           {}});
}
