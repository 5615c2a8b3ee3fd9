/*
 * Edits one cash order: kind, number, date, debit, credit, amount, VAT percent, basis, person, and
 * the "Провести по кассе" and "Печать" ticks. Callers set the public offered numbers nomer_ko1 and
 * nomer_ko2 and the person keys before load; load puts the order's own number into its kind's
 * slot, and kindChosen copies the slot of the chosen kind into the number box and switches the
 * credit or VAT field on. order() reads the fields back together with the number offered for its
 * kind, and after saving, tellSavedNumber passes the entered number and the stored one to
 * NumberNotice.
 */
#include "cash/ui/cash_order_dialog.h"

#include "core/data_module.h"
#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/money_box.h"
#include "core/ui/number_notice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

TfmAddEditKO::TfmAddEditKO(TDM &dm, TfmViborSpravka *chooser, QWidget *parent)
    : EditDialog(QStringLiteral("Кассовый ордер"), parent)
    , m_dm(dm)
    , m_chooser(chooser)
    , m_ko1(new QRadioButton(QStringLiteral("КО-1"), this))
    , m_ko2(new QRadioButton(QStringLiteral("КО-2"), this))
    , m_number(new QSpinBox(this))
    , m_date(new DateBox(this))
    , m_debit(new QLineEdit(this))
    , m_credit(new QLineEdit(this))
    , m_amount(new MoneyBox(this, MoneyBox::Precision::Kopecks))
    , m_vat(new QDoubleSpinBox(this))
    , m_basis(new QLineEdit(this))
    , m_personGroup(new QGroupBox(this))
    , m_person(new QLineEdit(this))
    , m_post(new QCheckBox(QStringLiteral("Провести по кассе"), this))
    , m_print(new QCheckBox(QStringLiteral("Печать"), this))
{
    setObjectName("fmAddEditKO");
    m_ko1->setObjectName("ko1");
    m_ko2->setObjectName("ko2");
    m_number->setObjectName("number");
    // The number box accepts 0 up to the largest int; the offered qint64 numbers are narrowed to
    // int when shown.
    m_number->setRange(0, std::numeric_limits<int>::max());
    m_number->setGroupSeparatorShown(true);
    m_date->setObjectName("date");
    m_debit->setObjectName("debit");
    m_credit->setObjectName("credit");
    m_amount->setObjectName("amount");
    m_vat->setObjectName("vat");
    m_vat->setRange(0, 100);
    m_vat->setDecimals(2);
    m_vat->setSuffix(QStringLiteral(" %"));
    m_basis->setObjectName("basis");
    m_basis->setMinimumWidth(320);
    m_personGroup->setObjectName("personGroup");
    m_person->setObjectName("person");
    m_post->setObjectName("post");
    m_print->setObjectName("print");
    // Each text field is limited by its column of the KO table.
    limitToColumn(m_debit, QStringLiteral("KO"), QStringLiteral("kodeb"));
    limitToColumn(m_credit, QStringLiteral("KO"), QStringLiteral("kokredit"));
    limitToColumn(m_basis, QStringLiteral("KO"), QStringLiteral("koosn"));
    limitToColumn(m_person, QStringLiteral("KO"), QStringLiteral("kofio"));

    auto *kindBox = new QGroupBox(QStringLiteral("Вид"), this);
    auto *kindLine = new QHBoxLayout(kindBox);
    kindLine->addWidget(m_ko1);
    kindLine->addWidget(m_ko2);
    kindLine->addStretch(1);
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(m_ko1);
    kinds->addButton(m_ko2);
    // One connection suffices: m_ko1 emits toggled both when it is checked and when choosing КО-2
    // unchecks it, so either choice reaches kindChosen.
    connect(m_ko1, &QRadioButton::toggled, this, &TfmAddEditKO::kindChosen);

    // The name may be typed freely; the button picks a client or an employee.
    auto *choose = new QToolButton(this);
    choose->setObjectName("choosePerson");
    choose->setText(QStringLiteral("…"));
    // choosePerson calls the chooser unconditionally, so the button is disabled when no chooser
    // was given.
    choose->setEnabled(m_chooser != nullptr);
    connect(choose, &QToolButton::clicked, this, &TfmAddEditKO::choosePerson);
    auto *personLine = new QHBoxLayout(m_personGroup);
    personLine->addWidget(m_person, 1);
    personLine->addWidget(choose);

    QFormLayout *fields = form();
    fields->addRow(kindBox);
    fields->addRow(QStringLiteral("№ п/п:"), m_number);
    fields->addRow(QStringLiteral("Дата:"), m_date);
    fields->addRow(QStringLiteral("Дебет:"), m_debit);
    fields->addRow(QStringLiteral("Кредит:"), m_credit);
    fields->addRow(QStringLiteral("Сумма:"), m_amount);
    fields->addRow(QStringLiteral("НДС %:"), m_vat);
    fields->addRow(QStringLiteral("Основание:"), m_basis);
    fields->addRow(m_personGroup);
    fields->addRow(m_post);
    fields->addRow(m_print);
}

void TfmAddEditKO::load(const CashOrder &order)
{
    (order.kotype == CashOrderKind::Outgoing ? nomer_ko2 : nomer_ko1) = order.konomer;
    {
        // The signal is blocked and kindChosen is called once below, so it runs even when the kind
        // does not change and never twice.
        QSignalBlocker quiet(m_ko1);
        (order.kotype == CashOrderKind::Outgoing ? m_ko2 : m_ko1)->setChecked(true);
    }
    kindChosen();
    m_date->setDate(order.kodata);
    m_debit->setText(order.kodeb);
    m_credit->setText(order.kokredit);
    m_amount->setMoney(order.kosumma);
    m_vat->setValue(order.koprnds.toNumber());
    m_basis->setText(order.koosn);
    m_person->setText(order.kofio);
    // Both ticks are set again on every load, whatever the previous use of the dialog left.
    m_post->setChecked(true);
    m_print->setChecked(true);
}

CashOrder TfmAddEditKO::order() const
{
    CashOrder o;
    o.kotype = m_ko2->isChecked() ? CashOrderKind::Outgoing : CashOrderKind::Incoming;
    o.konomer = m_number->value();
    o.kodata = m_date->date();
    o.kodeb = m_debit->text();
    o.kokredit = m_credit->text();
    o.kosumma = m_amount->money();
    o.koprnds = Percent::fromNumber(m_vat->value());
    o.kofio = m_person->text();
    o.koosn = m_basis->text();
    // `proposed` carries the number this dialog offered for the kind, beside the possibly edited
    // `konomer`.
    o.proposed = o.kotype == CashOrderKind::Outgoing ? nomer_ko2 : nomer_ko1;
    return o;
}

bool TfmAddEditKO::post() const
{
    return m_post->isChecked();
}

bool TfmAddEditKO::print() const
{
    return m_print->isChecked();
}

void TfmAddEditKO::tellSavedNumber(QWidget *window, qint64 kod) const
{
    // The stored number is read back by key, so the notice compares what was typed with what the
    // save really wrote.
    NumberNotice::tell(window, m_number->value(), CashOrders::read(m_dm.db(), kod).konomer,
                       QStringLiteral("Номер %1 уже занят, кассовый ордер сохранён под номером %2."));
}

void TfmAddEditKO::kindChosen()
{
    const bool incoming = m_ko1->isChecked();
    m_credit->setEnabled(!incoming);
    m_vat->setEnabled(incoming);
    m_personGroup->setTitle(incoming ? QStringLiteral("Принято от Ф.И.О.") : QStringLiteral("Выдать Ф.И.О."));
    // Switching the kind replaces a typed number with the offered one of the new kind.
    m_number->setValue(int(incoming ? nomer_ko1 : nomer_ko2));
}

void TfmAddEditKO::choosePerson()
{
    // A cancelled choice leaves the keys and the typed name as they were.
    if (m_chooser->exec() != QDialog::Accepted)
        return;
    kod_sclient = m_chooser->kod_sclient;
    kod_swork = m_chooser->kod_swork;
    // The name shown comes from both keys through CashOrders::personName; the text may still be
    // edited afterwards.
    m_person->setText(CashOrders::personName(m_dm.db(), kod_sclient, kod_swork));
}
