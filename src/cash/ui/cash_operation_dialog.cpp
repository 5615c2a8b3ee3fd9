/*
 * Collects the fields shared by every cash desk operation, fills them for a new or a stored
 * operation, and turns them back into a CashOperation. Choosing income or expense reloads the
 * article list through kindChosen and readArticles, which also rewrites the caption with the kind.
 * Both load methods block the kind buttons' signals while they set the kind, then read the
 * articles themselves, so a stored or preferred article is not lost to a reload with no article
 * given. runSave runs a subclass's saving command through EditDialog::run and, when that save
 * produced a cash order and cashOrder() holds, prints it.
 */
#include "cash/ui/cash_operation_dialog.h"

#include "cash/cash_order_print.h"
#include "core/data_module.h"
#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"
#include "core/ui/run_command.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Lays the widgets side by side with no margins; the trailing stretch keeps them packed to the
// left of the form row.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    layout->addStretch(1);
    return holder;
}

} // namespace

CashOperationDialog::CashOperationDialog(TDM &dm, const QString &caption, QWidget *parent)
    : EditDialog(caption, parent)
    , m_dm(dm)
    , m_caption(caption)
    , m_income(new QRadioButton(QStringLiteral("Приход"), this))
    , m_expense(new QRadioButton(QStringLiteral("Расход"), this))
    , m_date(new DateBox(this))
    , m_article(new QComboBox(this))
    , m_cash(new QRadioButton(QStringLiteral("Наличными"), this))
    , m_nonCash(new QRadioButton(QStringLiteral("Безналичный"), this))
    , m_printKO(new QCheckBox(QStringLiteral("Печать КО"), this))
    , m_amount(new MoneyBox(this, MoneyBox::Precision::Kopecks))
    , m_note(new QLineEdit(this))
{
    m_income->setObjectName("income");
    m_expense->setObjectName("expense");
    m_date->setObjectName("date");
    m_article->setObjectName("article");
    m_article->setMinimumWidth(320);
    m_cash->setObjectName("cash");
    m_nonCash->setObjectName("nonCash");
    m_printKO->setObjectName("printKO");
    m_amount->setObjectName("amount");
    m_note->setObjectName("note");
    limitToColumn(m_note, QStringLiteral("SKASSA"), QStringLiteral("KassaPrim"));

    // Separate button groups make income/expense and cash/non-cash two independent choices; radio
    // buttons with one parent and no group would otherwise all exclude each other.
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(m_income);
    kinds->addButton(m_expense);
    auto *money = new QButtonGroup(this);
    money->addButton(m_cash);
    money->addButton(m_nonCash);
    // toggled fires for the button turned off as well as the one turned on; reacting only to `on`
    // reloads the articles once per switch.
    connect(m_income, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChosen();
    });
    connect(m_expense, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            kindChosen();
    });
    // The tick of "Печать КО" stays while non-cash is chosen but counts for nothing.
    connect(m_cash, &QRadioButton::toggled, m_printKO, &QCheckBox::setEnabled);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Вид операции:"), row(this, {m_income, m_expense}));
    fields->addRow(QStringLiteral("Дата:"), m_date);
    fields->addRow(QStringLiteral("Статья:"), m_article);
    fields->addRow(QStringLiteral("Оплата:"), row(this, {m_cash, m_printKO, m_nonCash}));
    fields->addRow(QStringLiteral("Сумма:"), m_amount);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
}

// Checking a radio button that is already checked emits no toggled, so "Печать КО" is enabled
// explicitly rather than left to the cash button's signal.
void CashOperationDialog::loadNew(const QDate &day, const QString &note, const QString &preferredArticle)
{
    m_date->setDate(day);
    m_amount->setMoney({});
    m_note->setText(note);
    m_printKO->setChecked(true);
    m_cash->setChecked(true);
    m_printKO->setEnabled(true);
    // Without the blocker, checking income would run kindChosen and read the articles with no
    // preferred name, losing `preferredArticle`.
    QSignalBlocker quiet(m_income);
    m_income->setChecked(true);
    readArticles(0, preferredArticle);
}

void CashOperationDialog::loadOperation(const CashOperation &operation)
{
    m_date->setDate(operation.KassaData.date());
    m_amount->setMoney(operation.amount);
    m_note->setText(operation.KassaPrim);
    m_printKO->setChecked(true);
    (operation.KassaMoney ? m_cash : m_nonCash)->setChecked(true);
    m_printKO->setEnabled(operation.KassaMoney);
    // Both kind buttons are blocked because checking one unchecks the other; the single
    // readArticles below then keeps the stored article.
    QSignalBlocker quietIncome(m_income);
    QSignalBlocker quietExpense(m_expense);
    (operation.pr_rash ? m_income : m_expense)->setChecked(true);
    readArticles(operation.kod_sarticle, {});
}

CashOperation CashOperationDialog::operation() const
{
    CashOperation op;
    // The stored moment takes the current time of day, so saving the same entry twice gives two
    // different times.
    op.KassaData = QDateTime(m_date->date(), QTime::currentTime());
    op.pr_rash = income();
    op.KassaMoney = m_cash->isChecked();
    op.amount = m_amount->money();
    op.kod_sarticle = m_article->currentData().toLongLong();
    op.KassaPrim = m_note->text();
    return op;
}

bool CashOperationDialog::cashOrder() const
{
    return m_printKO->isChecked() && m_cash->isChecked();
}

bool CashOperationDialog::income() const
{
    return m_income->isChecked();
}

bool CashOperationDialog::runSave(const std::function<SavedCashOperation()> &command)
{
    // Cleared first so a cash order key from an earlier save cannot trigger a print when this
    // command fails or returns none.
    m_saved = {};
    if (!run([&] { m_saved = command(); }))
        return false;
    // An edit keeps the operation's cash order; it is printed again only when asked for.
    if (m_saved.kod_ko != 0 && cashOrder())
        runCommand(parentWidget(), [&] { CashOrderPrint::print(m_dm.db(), m_saved.kod_ko); });
    return true;
}

void CashOperationDialog::setAmount(const Money &amount)
{
    m_amount->setMoney(amount);
}

void CashOperationDialog::kindChosen()
{
    readArticles(0, {});
}

void CashOperationDialog::readArticles(qint64 current, const QString &preferred)
{
    // The caption becomes "<caption>: Приход" or "<caption>: Расход" for the kind now chosen.
    setWindowTitle(QStringLiteral("%1: %2").arg(m_caption, income() ? m_income->text() : m_expense->text()));
    m_article->clear();
    // Only the articles of the chosen kind are listed; `articletype` carries true for income.
    const Dataset articles = m_dm.open(QStringLiteral("dbLookupTypeOplata"), {{"articletype", income()}});
    const int kod = articles.requireIndex(u"Kod");
    const int name = articles.requireIndex(u"ArticleName");
    int chosen = -1;
    for (int r = 0; r < articles.rowCount(); ++r) {
        const qint64 key = articles.integer(r, kod);
        const QString text = articles.value(r, name).toString();
        m_article->addItem(text, key);
        // A non-zero `current` is matched by key and `preferred` is then ignored; otherwise the
        // first name starting with `preferred` wins, e.g. "опл" picks the first article beginning
        // with "Опл". An empty `preferred` matches nothing.
        const bool fits = current != 0 ? key == current
                                       : !preferred.isEmpty() && text.startsWith(preferred, Qt::CaseInsensitive);
        if (fits && chosen < 0)
            chosen = m_article->count() - 1;
    }
    // With no match the first item is taken.
    chosen = std::max(chosen, 0);
    // An edited row keeps its article even when it is deleted from the directory since.
    if (current != 0 && m_article->itemData(chosen).toLongLong() != current) {
        // E.g. a row stored with article 17 that the lookup no longer lists gets the item "(статья
        // 17)" with key 17, so operation() returns 17 unchanged.
        m_article->addItem(QStringLiteral("(статья %1)").arg(current), current);
        chosen = m_article->count() - 1;
    }
    m_article->setCurrentIndex(chosen);
}
