/*
 * Edits one subscription sale. prepareSale or prepareChange refills the type and card lists and
 * sets every field. Afterwards, choosing a type loads its visit prices and visit count, and
 * choosing a card reloads the discount and then redoes the type. Changing the count only
 * recomputes. recompute hands prices, count, discount and balance to ClientSubscriptions::quote
 * and shows its three amounts. sale() collects the fields back.
 */
#include "clients/ui/subscription_sale_dialog.h"

#include "core/data_module.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"
#include "core/ui/named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// Builds a read-only, right-aligned box for an amount the dialog works out itself.
QLineEdit *amountShown(const char *name, QWidget *parent)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

qint64 chosen(const QComboBox *list)
{
    // An unselected list gives 0, the same value the blank card entry carries.
    return list->currentIndex() < 0 ? 0 : list->currentData().toLongLong();
}

} // namespace

TfmAddEditAbonementClient::TfmAddEditAbonementClient(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Абонемент"), parent)
    , m_dm(dm)
    , m_number(named(new QSpinBox(this), "number"))
    , m_type(named(new QComboBox(this), "type"))
    , m_start(named(new DateBox(this), "start"))
    , m_end(named(new DateBox(this), "end"))
    , m_count(named(new QSpinBox(this), "count"))
    , m_cost(amountShown("cost", this))
    , m_discounted(amountShown("discounted", this))
    , m_toCash(named(new MoneyBox(this, MoneyBox::Precision::Kopecks), "toCash"))
    , m_card(named(new QComboBox(this), "card"))
{
    setObjectName("fmAddEditAbonementClient");
    m_number->setRange(0, 999'999'999);
    m_count->setRange(1, 9999);
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("№ п/п"), m_number);
    fields->addRow(QStringLiteral("Абонемент"), m_type);
    fields->addRow(QStringLiteral("Дата начала:"), m_start);
    fields->addRow(QStringLiteral("Дата окончания:"), m_end);
    fields->addRow(QStringLiteral("Количество:"), m_count);
    fields->addRow(QStringLiteral("Карта:"), m_card);
    fields->addRow(QStringLiteral("Стоимость:"), m_cost);
    fields->addRow(QStringLiteral("С учетом скидки:"), m_discounted);
    fields->addRow(QStringLiteral("В кассу:"), m_toCash);
    m_type->setMinimumWidth(300);
    connect(m_type, &QComboBox::currentIndexChanged, this, &TfmAddEditAbonementClient::typeChosen);
    connect(m_card, &QComboBox::currentIndexChanged, this, &TfmAddEditAbonementClient::cardChosen);
    connect(m_count, &QSpinBox::valueChanged, this, &TfmAddEditAbonementClient::recompute);
}

void TfmAddEditAbonementClient::fillLists()
{
    // The blockers stop clearing and refilling the lists from firing typeChosen and cardChosen for
    // every item added.
    const QSignalBlocker typeQuiet(m_type), cardQuiet(m_card);
    m_type->clear();
    const Dataset types = m_dm.open(QStringLiteral("dbAbonement"));
    const int fm = types.requireIndex(u"fm"), kod = types.requireIndex(u"kod"), name = types.requireIndex(u"aservicename");
    for (int row = 0; row < types.rowCount(); ++row)
        if (types.integer(row, fm) != -1)
            m_type->addItem(types.text(row, name).left(50), types.integer(row, kod));
    m_type->setCurrentIndex(-1);
    m_card->clear();
    // The first card entry is blank with kod 0 and stands for no card.
    m_card->addItem(QString(), qint64(0));
    const Dataset cards = m_dm.open(QStringLiteral("dbDiscountCard"));
    for (int row = 0; row < cards.rowCount(); ++row)
        m_card->addItem(cards.text(row, u"KARTANAME"), cards.integer(row, u"KOD"));
}

void TfmAddEditAbonementClient::prepareSale(qint64 abonementnomer, qint64 kod_skarta, Money balance)
{
    fillLists();
    m_balance = balance;
    // No type is chosen yet, so the visit prices start empty.
    m_visitPrices = Money();
    m_number->setEnabled(true);
    m_number->setValue(int(abonementnomer));
    m_proposed = abonementnomer;
    const QDate today = QDate::currentDate();
    // The period defaults to the current month: on 14 March it runs from 1 March to 31 March.
    m_start->setDate(QDate(today.year(), today.month(), 1));
    m_end->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
    // A card type not in the list makes findData give -1, so the blank entry at index 0 is taken.
    m_card->setCurrentIndex(std::max(0, m_card->findData(kod_skarta)));
    m_skidka = ClientSubscriptions::cardPercent(m_dm.db(), kod_skarta);
    {
        const QSignalBlocker quiet(m_count);
        // Resetting the count to 1 must not recompute, because the amounts are set to zero just
        // below.
        m_count->setValue(1);
    }
    m_cost->setText(Money().toDisplayString());
    m_discounted->setText(Money().toDisplayString());
    m_toCash->setMoney(Money());
}

void TfmAddEditAbonementClient::prepareChange(const SubscriptionSale &sold, Money balance)
{
    fillLists();
    m_balance = balance;
    m_number->setValue(int(sold.abonementnomer));
    // A sold subscription keeps its number, and m_proposed 0 marks that no number was offered.
    m_number->setEnabled(false);
    m_proposed = 0;
    m_start->setDate(sold.abonementdatestart);
    m_end->setDate(sold.abonementdateend);
    {
        // Set quietly so cardChosen does not run typeChosen before the type is set; the discount
        // is read just below instead.
        const QSignalBlocker quiet(m_card);
        m_card->setCurrentIndex(std::max(0, m_card->findData(sold.kod_skarta)));
    }
    m_skidka = ClientSubscriptions::cardPercent(m_dm.db(), sold.kod_skarta);
    // Not blocked, so selecting the sold type runs typeChosen, which loads its visit prices and
    // sets the type's count.
    m_type->setCurrentIndex(m_type->findData(sold.kod_abonement));
    // The count sold, not the type's: the amounts follow from it.
    m_count->setValue(int(sold.abonementcount));
    // Called explicitly because setValue emits nothing when the count sold equals the type's count
    // just set.
    recompute();
}

void TfmAddEditAbonementClient::typeChosen()
{
    const qint64 type = chosen(m_type);
    m_visitPrices = ClientSubscriptions::visitPrices(m_dm.db(), type);
    // The count takes the type's number of visits without firing recompute, which then runs once
    // with the new prices.
    const QSignalBlocker quiet(m_count);
    m_count->setValue(int(ClientSubscriptions::typeCount(m_dm.db(), type)));
    recompute();
}

void TfmAddEditAbonementClient::cardChosen()
{
    // typeChosen then resets the count to the type's, so a count typed by hand is replaced.
    m_skidka = ClientSubscriptions::cardPercent(m_dm.db(), chosen(m_card));
    typeChosen();
}

void TfmAddEditAbonementClient::recompute()
{
    const SubscriptionQuote q = ClientSubscriptions::quote(m_visitPrices, m_count->value(), m_skidka, m_balance);
    m_cost->setText(q.cost.toDisplayString());
    m_discounted->setText(q.discounted.toDisplayString());
    m_toCash->setMoney(q.toCash);
}

SubscriptionSale TfmAddEditAbonementClient::sale() const
{
    // The amount to the till is whatever the box holds, so a sum typed over the proposal is kept.
    return {m_number->value(), chosen(m_type), m_start->date(), m_end->date(), m_count->value(), chosen(m_card),
            m_toCash->money(), {}, m_proposed};
}
