/*
 * Shows one cash day and lets the user close it or open it again. The constructor builds the form
 * and loads the day through CashDays::of. showDay copies the CashDay into the labels and switches
 * the counted amount, the note and the buttons between the open and closed state. showDifference
 * recomputes counted minus expected whenever the counted box changes. accept stores the closing
 * through CashDays::close, and reopen asks, reopens and reloads. m_day is the state all of them
 * share.
 */
#include "cash/ui/cash_day_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/money_box.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a right-aligned figure label whose text can be selected with the mouse.
QLabel *figure(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CashDayDialog::CashDayDialog(Database &db, const QDate &day, const QString &user, bool mayReopen, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_user(user)
    , m_mayReopen(mayReopen)
    , m_opening(figure(this, "opening"))
    , m_income(figure(this, "income"))
    , m_expense(figure(this, "expense"))
    , m_expected(figure(this, "expected"))
    , m_orders(figure(this, "orders"))
    , m_counted(new MoneyBox(this, MoneyBox::Precision::Kopecks))
    , m_difference(figure(this, "difference"))
    , m_note(new QLineEdit(this))
    , m_state(new QLabel(this))
{
    setObjectName("fmCashDay");
    setWindowTitle(QStringLiteral("Закрытие кассы за %1").arg(day.toString(QStringLiteral("dd.MM.yyyy"))));
    plainTitleBar(this);
    m_counted->setObjectName("counted");
    // The counted box takes no more than Money's largest payment.
    m_counted->setMaximum(Money::maxPayment().toDouble());
    m_note->setObjectName("note");
    limitToColumn(m_note, QStringLiteral("KASSADAY"), QStringLiteral("Note"));
    m_state->setObjectName("state");
    m_state->setWordWrap(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Остаток на начало дня:"), m_opening);
    fields->addRow(QStringLiteral("Приход наличными за день:"), m_income);
    fields->addRow(QStringLiteral("Расход наличными за день:"), m_expense);
    fields->addRow(QStringLiteral("Остаток на конец дня по учёту:"), m_expected);
    fields->addRow(QStringLiteral("Кассовых ордеров (приходных / расходных):"), m_orders);
    fields->addRow(QStringLiteral("Фактически в кассе:"), m_counted);
    fields->addRow(QStringLiteral("Расхождение:"), m_difference);
    fields->addRow(QStringLiteral("Примечание:"), m_note);

    QDialogButtonBox *buttons = dialogButtons(this, QStringLiteral("Закрыть кассу"), QStringLiteral("Отмена"));
    // The accept button made by dialogButtons is found by its object name "ok"; showDay enables it
    // only for an open day.
    m_close = buttons->findChild<QPushButton *>(QStringLiteral("ok"));
    m_reopen = buttons->addButton(QStringLiteral("Открыть день"), QDialogButtonBox::ActionRole);
    m_reopen->setObjectName("reopen");
    connect(m_reopen, &QPushButton::clicked, this, &CashDayDialog::reopen);
    connect(m_counted, &MoneyBox::valueChanged, this, &CashDayDialog::showDifference);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_state);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // The day is loaded last, because showDay uses m_close and m_reopen, which exist only once the
    // buttons are made.
    runCommand(this, [&] { showDay(CashDays::of(m_db, day)); });
}

void CashDayDialog::showDay(const CashDay &day)
{
    m_day = day;
    m_opening->setText(day.opening.toDisplayString());
    m_income->setText(day.income.toDisplayString());
    m_expense->setText(day.expense.toDisplayString());
    m_expected->setText(day.closing.toDisplayString());
    m_orders->setText(QStringLiteral("%1 / %2").arg(day.ordersIn).arg(day.ordersOut));
    // An open day starts the counted field at the expected closing, so the difference reads 0
    // until the user types the real count; a closed day shows the amount that was stored.
    m_counted->setMoney(day.closed ? day.counted : day.closing);
    m_note->setText(day.note);
    m_counted->setReadOnly(day.closed);
    m_note->setReadOnly(day.closed);
    m_close->setEnabled(!day.closed);
    m_reopen->setVisible(day.closed);
    // The reopen button appears only for a closed day, and it stays disabled without the right to
    // reopen.
    m_reopen->setEnabled(m_mayReopen);
    m_state->setText(day.closed ? QStringLiteral("Касса закрыта: %1, %2.")
                                      .arg(day.closedBy, day.closedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                                : QStringLiteral("Касса открыта. Пересчитайте наличные и введите сумму в кассе."));
    showDifference();
}

void CashDayDialog::showDifference()
{
    // Example: with 1000,00 expected and 980,00 counted, the difference is -20,00 and is shown in
    // bold red; only a zero difference drops that style.
    const Money difference = m_counted->money() - m_day.closing;
    m_difference->setText(difference.toDisplayString());
    m_difference->setStyleSheet(difference.isZero() ? QString() : QStringLiteral("color: #b00020; font-weight: bold"));
}

void CashDayDialog::accept()
{
    runCommand(this, [this] {
        // m_day becomes what close returns, so day() gives the caller the closed day; if close
        // throws, QDialog::accept is never reached and the dialog stays open.
        m_day = CashDays::close(m_db, m_day.date, m_counted->money(), m_note->text(), m_user);
        QDialog::accept();
    });
}

void CashDayDialog::reopen()
{
    if (!Prompt::confirm(this, QStringLiteral("Открыть кассу за %1? Операции этого дня снова можно будет менять.")
                                    .arg(m_day.date.toString(QStringLiteral("dd.MM.yyyy")))))
        return;
    runCommand(this, [this] {
        CashDays::reopen(m_db, m_day.date);
        // The day is read again after reopening, so the fields become editable and the buttons
        // switch back.
        showDay(CashDays::of(m_db, m_day.date));
    });
}
