/*
 * Edits one personal-account operation: income or expense, date, cash-desk article, cash or
 * non-cash, amount and note. prepareNew or prepareEdit fills the fields before the dialog is used,
 * and payment() reads them back, with an expense as a negative sum. The article list is reloaded
 * from dbLookupTypeOplata whenever the income/expense choice flips.
 */
#include "clients/ui/client_payment_dialog.h"

#include "core/data_module.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}

// The button group makes the two buttons exclusive; the row widget owns it.
QWidget *pair(QWidget *parent, QRadioButton *first, QRadioButton *second)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    auto *group = new QButtonGroup(row);
    group->addButton(first);
    group->addButton(second);
    return row;
}

} // namespace

TfmClientPayment::TfmClientPayment(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Оплата"), parent)
    , m_dm(dm)
    , m_income(named(new QRadioButton(QStringLiteral("Приход"), this), "income"))
    , m_expense(named(new QRadioButton(QStringLiteral("Расход"), this), "expense"))
    , m_date(named(new DateBox(this), "date"))
    , m_article(named(new QComboBox(this), "article"))
    , m_cash(named(new QRadioButton(QStringLiteral("Наличными"), this), "cash"))
    , m_nonCash(named(new QRadioButton(QStringLiteral("Безналичный"), this), "nonCash"))
    , m_amount(named(new MoneyBox(this), "amount"))
    , m_note(named(new QLineEdit(this), "note"))
{
    setObjectName("fmClientPayment");
    // The amount is entered unsigned; its sign comes from the income or expense choice.
    m_amount->setMinimum(0);
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Вид операции"), pair(this, m_income, m_expense));
    fields->addRow(QStringLiteral("Дата"), m_date);
    fields->addRow(QStringLiteral("Статья"), m_article);
    fields->addRow(QStringLiteral("Оплата:"), pair(this, m_cash, m_nonCash));
    fields->addRow(QStringLiteral("Сумма:"), m_amount);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
    m_article->setMinimumWidth(280);
    // toggled fires on both checking and unchecking. So switching to either kind reloads the
    // articles and drops the one chosen.
    connect(m_income, &QRadioButton::toggled, this, [this] { kindChosen(0); });
}

void TfmClientPayment::kindChosen(qint64 article)
{
    m_article->clear();
    const Dataset articles = m_dm.open(QStringLiteral("dbLookupTypeOplata"), {{"articletype", m_income->isChecked()}});
    int services = -1;
    for (int row = 0; row < articles.rowCount(); ++row) {
        const QString name = articles.text(row, u"ArticleName");
        m_article->addItem(name, articles.integer(row, u"Kod"));
        if (services < 0 && name.startsWith(QStringLiteral("Оплата услуг"), Qt::CaseInsensitive))
            services = row;
    }
    const int kept = m_article->findData(article);
    // The given article is kept when the new list has it. Otherwise the first "Оплата услуг…"
    // article is chosen, else the first row. With an empty list no item is current, and payment()
    // gives article 0.
    m_article->setCurrentIndex(kept >= 0 ? kept : std::max(0, services));
}

void TfmClientPayment::prepareNew(const QDate &dt)
{
    m_income->setChecked(true);
    // This is called directly because setChecked on a button that is already checked emits no
    // toggled.
    kindChosen(0);
    m_cash->setChecked(true);
    m_date->setDate(dt);
    m_amount->setMoney(Money());
    m_note->clear();
}

void TfmClientPayment::prepareEdit(const ClientPayment &payment)
{
    (payment.KassaSumma.isNegative() ? m_expense : m_income)->setChecked(true);
    // This runs after the kind is set, because that toggled signal reloads the list with no
    // article kept. A sum of -500 shows as Расход with 500.
    kindChosen(payment.kod_sarticle);
    (payment.KassaMoney ? m_cash : m_nonCash)->setChecked(true);
    m_date->setDate(payment.KassaData.date());
    m_amount->setMoney(payment.KassaSumma.abs());
    m_note->setText(payment.KassaPrim);
}

ClientPayment TfmClientPayment::payment() const
{
    ClientPayment p;
    // The date entered gets the current clock time, and a Расход of 500 comes back as -500.
    p.KassaData = QDateTime(m_date->date(), QTime::currentTime());
    p.KassaSumma = m_expense->isChecked() ? -m_amount->money() : m_amount->money();
    p.KassaMoney = m_cash->isChecked();
    p.KassaPrim = m_note->text();
    p.kod_sarticle = m_article->currentData().toLongLong();
    return p;
}
