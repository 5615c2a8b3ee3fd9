/*
 * Builds the subscription-type dialog: a name, a visit count limited to 1–999 and a grid of
 * service lines kept in a SubscriptionLinesModel. The count spin box drives the model's setVisits,
 * and the model's totalsChanged refreshes the footer label. load fills the form from a stored
 * type, and type() reads it back, with prices as the price of one visit. The Add button copies the
 * services chosen in the catalogue chooser into new lines, and the Remove button deletes the
 * current line once the user confirms.
 */
#include "catalogues/ui/subscription_type_dialog.h"

#include "catalogues/ui/service_directory_window.h"
#include "catalogues/ui/subscription_lines_model.h"
#include "core/db/dataset.h"
#include "core/ui/column_limit.h"
#include "core/ui/money_box.h"
#include "core/ui/prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Edits the price of a line with all four decimals and the percent as a
// whole number from 0 to 100.
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // Only the Price and Share columns are editable, so every editor that is not a money box
        // is the percent spin box.
        if (index.column() == SubscriptionLinesModel::Price)
            return new MoneyBox(parent);
        auto *percent = new QSpinBox(parent);
        percent->setRange(0, 100);
        percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return percent;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The two editors are told apart by type, which matches the split made in createEditor.
        if (auto *money = qobject_cast<MoneyBox *>(editor))
            money->setValue(index.data(Qt::EditRole).toDouble());
        else
            static_cast<QSpinBox *>(editor)->setValue(index.data(Qt::EditRole).toInt());
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *money = qobject_cast<MoneyBox *>(editor)) {
            // interpretText commits text still being typed, so a value not yet confirmed by the
            // editor is not lost.
            money->interpretText();
            model->setData(index, QVariant::fromValue(money->money()));
        } else {
            auto *percent = static_cast<QSpinBox *>(editor);
            percent->interpretText();
            model->setData(index, percent->value());
        }
    }
};

} // namespace

TfmAddEditAbonement::TfmAddEditAbonement(TfmSpravkaUslug &fmSpravkaUslug, QWidget *parent)
    : EditDialog(QStringLiteral("Абонемент"), parent)
    , m_fmSpravkaUslug(fmSpravkaUslug)
    , m_name(new QLineEdit(this))
    , m_count(new QSpinBox(this))
    , m_lines(new SubscriptionLinesModel(this))
    , m_grid(new QTableView(this))
    , m_totals(new QLabel(this))
{
    setObjectName("fmAddEditAbonement");
    m_name->setObjectName("name");
    limitToColumn(m_name, QStringLiteral("SABONEMENT"), QStringLiteral("ABONEMENTNAME"));
    m_count->setObjectName("count");
    // The lower bound of 1 matches setVisits, which ignores counts below one.
    m_count->setRange(1, 999);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setMaximumWidth(100);
    // Every change of the count reprices all lines at their price of one visit, replacing any
    // typed line price.
    connect(m_count, &QSpinBox::valueChanged, m_lines, &SubscriptionLinesModel::setVisits);

    m_grid->setObjectName("grid");
    m_grid->setModel(m_lines);
    m_grid->setItemDelegate(new LineDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(SubscriptionLinesModel::Name, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setMinimumSectionSize(90);
    m_grid->setMinimumSize(780, 220);
    m_totals->setObjectName("totals");
    m_totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_lines, &SubscriptionLinesModel::totalsChanged, this, &TfmAddEditAbonement::showTotals);

    auto *addButton = new QPushButton(QStringLiteral("Добавить"), this);
    addButton->setObjectName("addService");
    // Without this, Enter pressed in a field could trigger Add or Remove instead of the dialog's
    // own default button.
    addButton->setAutoDefault(false);
    connect(addButton, &QPushButton::clicked, this, &TfmAddEditAbonement::addServices);
    auto *removeButton = new QPushButton(QStringLiteral("Удалить"), this);
    removeButton->setObjectName("removeService");
    removeButton->setAutoDefault(false);
    connect(removeButton, &QPushButton::clicked, this, &TfmAddEditAbonement::removeService);
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addWidget(addButton);
    lineButtons->addWidget(removeButton);
    lineButtons->addStretch(1);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Название:"), m_name);
    fields->addRow(QStringLiteral("Количество:"), m_count);
    fields->addRow(lineButtons);
    fields->addRow(m_grid);
    fields->addRow(m_totals);
    // Fills the footer at once with zero totals; after this it is refreshed only by totalsChanged.
    showTotals();
}

void TfmAddEditAbonement::load(const SubscriptionTypeData &type)
{
    m_name->setText(type.abonementname);
    // The model takes its count from the type inside load, so the spin box must not call setVisits
    // first and reprice the previous lines; the blocker lasts to the end of the function.
    const QSignalBlocker quiet(m_count);
    m_count->setValue(int(type.abonementcount));
    m_lines->load(type);
    m_name->setFocus();
}

SubscriptionTypeData TfmAddEditAbonement::type() const
{
    return {m_name->text(), m_count->value(), m_lines->services()};
}

void TfmAddEditAbonement::accept()
{
    const QModelIndex current = m_grid->currentIndex();
    // A cell still open in its editor is written into the model first, so a price being typed is
    // saved rather than dropped.
    if (QWidget *editor = m_grid->indexWidget(current))
        m_grid->itemDelegate()->setModelData(editor, m_lines, current);
    EditDialog::accept();
}

void TfmAddEditAbonement::addServices()
{
    // choose() returning false, such as on cancel, adds nothing.
    if (!m_fmSpravkaUslug.choose())
        return;
    const Dataset chosen = m_fmSpravkaUslug.chosenServices();
    const int name = chosen.requireIndex(u"SERVICENAME");
    const int time = chosen.requireIndex(u"SERVICETIME");
    const int cost = chosen.requireIndex(u"SERVICESUMMA");
    const int price = chosen.requireIndex(u"SERVICEPRICE");
    const int share = chosen.requireIndex(u"SERVICEPRSALARY");
    // Each chosen row becomes a line priced for the current number of visits; choosing the same
    // service twice gives two lines.
    for (int r = 0; r < chosen.rowCount(); ++r)
        m_lines->append(SubscriptionTypeService{chosen.text(r, name), chosen.integer(r, time), chosen.money(r, cost),
                                                chosen.money(r, price), chosen.number(r, share)});
}

void TfmAddEditAbonement::removeService()
{
    const int row = m_grid->currentIndex().row();
    // A row of -1 means there is no current line, and then no question is asked.
    if (row < 0 || !Prompt::confirm(this, QStringLiteral("Вы действительно хотите удалить услугу?")))
        return;
    m_lines->removeLine(row);
}

void TfmAddEditAbonement::showTotals()
{
    // Profit is the total price minus the total cost, the same difference the Profit column shows
    // per line.
    m_totals->setText(QStringLiteral("Итого: кол-во %1, себестоимость %2, цена %3, прибыль %4")
                          .arg(m_lines->totalVisits())
                          .arg(m_lines->totalCost().toDisplayString(), m_lines->totalPrice().toDisplayString(),
                               (m_lines->totalPrice() - m_lines->totalCost()).toDisplayString()));
}
