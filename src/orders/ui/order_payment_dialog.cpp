/*
 * Adds three read-only client fields to the base cash-operation dialog and runs it either as a new
 * payment or as a change to a stored cash row. The writing step is handed to the base's runSave as
 * a lambda, which puts the client's shown name into the operation's person field at save time.
 * payOrder and payClient build the dialog on the stack inside runCommand and report whether a save
 * happened.
 */
#include "orders/ui/order_payment_dialog.h"

#include "cash/cash_orders.h"
#include "core/data_module.h"
#include "core/ui/run_command.h"
#include "orders/order_payment.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

QLineEdit *shown(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

TfmOplataUslugiTovar::TfmOplataUslugiTovar(TDM &dm, QWidget *parent)
    : CashOperationDialog(dm, QStringLiteral("Оплата услуг/товаров"), parent)
    , m_dm(dm)
    , m_client(shown(this, "client"))
    , m_balance(shown(this, "balance"))
    , m_ordered(shown(this, "ordered"))
{
    setObjectName("fmOplataUslugiTovar");
    m_balance->setAlignment(Qt::AlignRight);
    m_ordered->setAlignment(Qt::AlignRight);
    QFormLayout *fields = form();
    // The row index is counted from the bottom of the base form, two rows above its last, before
    // any row is added here.
    const int amountRow = fields->rowCount() - 2;
    // Both rows are inserted at the same index, so the later one lands above: the form reads
    // "Баланс", then "Заказанно на сумму".
    fields->insertRow(amountRow, QStringLiteral("Заказанно на сумму:"), m_ordered);
    fields->insertRow(amountRow, QStringLiteral("Баланс:"), m_balance);
    fields->insertRow(3, QStringLiteral("Клиент:"), m_client);
}

bool TfmOplataUslugiTovar::pay(qint64 kod_sclient, qint64 kod_zplan, const QDate &dt, const QString &note)
{
    loadNew(dt, note, QStringLiteral("Оплата услуг"));
    // A new payment starts from the amount proposed by OrderPayment::figures.
    setAmount(showClient(kod_sclient, kod_zplan).proposed);
    // operation() is read inside the lambda, at save time, so the user's edits in the dialog are
    // what get written.
    return runSave([this, kod_sclient, kod_zplan] {
        CashOperation op = operation();
        op.person = m_client->text();
        return OrderPayment::pay(m_dm.db(), kod_sclient, kod_zplan, op, cashOrder());
    });
}

bool TfmOplataUslugiTovar::editPayment(qint64 kod_sclient, qint64 kod_skassa)
{
    // An edit loads the stored row and keeps its amount; the row's kod_zplan decides which order's
    // figures are shown.
    const CashOperation stored = CashOperations::read(m_dm.db(), kod_skassa);
    loadOperation(stored);
    showClient(kod_sclient, stored.kod_zplan);
    return runSave([this, kod_skassa] {
        CashOperation op = operation();
        op.person = m_client->text();
        return CashOperations::edit(m_dm.db(), kod_skassa, op, cashOrder());
    });
}

OrderPaymentFigures TfmOplataUslugiTovar::showClient(qint64 kod_sclient, qint64 kod_zplan)
{
    const OrderPaymentFigures f = OrderPayment::figures(m_dm.db(), kod_sclient, kod_zplan);
    const QString stored = CashOrders::personName(m_dm.db(), kod_sclient, 0);
    // A client with no stored name falls back to the name given through setUnsavedName, which is
    // empty unless set.
    m_client->setText(stored.isEmpty() ? m_unsavedName : stored);
    m_balance->setText(f.balance.toDisplayString());
    m_ordered->setText(f.ordered.toDisplayString());
    return f;
}

bool payOrder(TDM &dm, qint64 kod_zplan, QWidget *parent)
{
    // saved is set only from the dialog's own result, so it stays false unless a save is reported.
    bool saved = false;
    runCommand(parent, [&] {
        const OrderToPay order = OrderPayment::orderToPay(dm.db(), kod_zplan);
        TfmOplataUslugiTovar dialog(dm, parent);
        saved = dialog.pay(order.kod_sclient, kod_zplan, order.dt, order.note);
    });
    return saved;
}

bool payClient(TDM &dm, QWidget *parent, qint64 kod_sclient, const QString &unsavedName, qint64 kod_skassa,
               const QDate &dt)
{
    bool saved = false;
    runCommand(parent, [&] {
        TfmOplataUslugiTovar dialog(dm, parent);
        dialog.setUnsavedName(unsavedName);
        // kod_skassa 0 makes a new payment tied to no order (kod_zplan 0) and dated dt; any other
        // value edits that row, and dt is not used.
        saved = kod_skassa == 0 ? dialog.pay(kod_sclient, 0, dt) : dialog.editPayment(kod_sclient, kod_skassa);
    });
    return saved;
}
