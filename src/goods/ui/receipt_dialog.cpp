/*
 * Implements the receipt editor. load copies a ReceiptData into the widgets, the user edits them
 * and may pick a good through the chooser, and receipt() builds a new ReceiptData from them. The
 * good's key and the proposed number are held in members rather than widgets, so they come back
 * from receipt() unchanged unless a good is chosen. The good's name is for display only. Text
 * boxes are limited by the widths of their UMATERIAL columns.
 */
#include "goods/ui/receipt_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/money_box.h"
#include "goods/ui/person_field.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

namespace {

// Takes the widget's object name and the UMATERIAL column whose width limits its length.
QLineEdit *textBox(const char *name, const char *column, QWidget *parent)
{
    return columnTextBox(name, QStringLiteral("UMATERIAL"), column, parent);
}

QSpinBox *wholeBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // Counts and numbers accept 0 up to the largest int, so negatives cannot be entered. load
    // converts the 64-bit values to int before setting them.
    box->setRange(0, std::numeric_limits<int>::max());
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

MoneyBox *moneyBox(const char *name, QWidget *parent)
{
    auto *box = new MoneyBox(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TfmAddEditZurnalMaterial::TfmAddEditZurnalMaterial(QWidget *parent)
    : EditDialog(QStringLiteral("Поступление товаров"), parent)
    , m_goodName(new QLineEdit(this))
    , m_code(textBox("materialkod", "materialkod", this))
    , m_barCode(textBox("MATERIALSHTR", "MATERIALSHTR", this))
    , m_article(textBox("MATERIALARTIC", "MATERIALARTIC", this))
    , m_buy(moneyBox("materialprice", this))
    , m_sell(moneyBox("price", this))
    , m_count(wholeBox("materialcount", this))
    , m_num(wholeBox("num", this))
    , m_date(new DateBox(this))
    , m_person(new PersonField(this))
    , m_note(textBox("prim", "prim", this))
{
    setObjectName("fmAddEditZurnalMaterial");
    m_goodName->setObjectName("good");
    // The name is read-only and changes only through the chooser, which sets m_good at the same
    // moment. This keeps the shown name and the stored key in step.
    m_goodName->setReadOnly(true);
    m_goodName->setMinimumWidth(320);
    m_date->setObjectName("dt");
    auto *chooseGood = new QToolButton(this);
    chooseGood->setObjectName("chooseGood");
    chooseGood->setText(QStringLiteral("…"));
    chooseGood->setToolTip(QStringLiteral("Выбрать товар из справочника"));
    connect(chooseGood, &QToolButton::clicked, this, [this] {
        if (!m_chooseGood)
            return;
        // A cancelled choice leaves both the key and the name as they were.
        if (const std::optional<Good> good = m_chooseGood(this)) {
            m_good = good->kod;
            m_goodName->setText(good->name);
        }
    });
    auto *goodRow = new QHBoxLayout;
    goodRow->addWidget(m_goodName, 1);
    goodRow->addWidget(chooseGood);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Товар:"), goodRow);
    fields->addRow(QStringLiteral("Вн. код:"), m_code);
    fields->addRow(QStringLiteral("Штрих. код:"), m_barCode);
    fields->addRow(QStringLiteral("Артикул:"), m_article);
    fields->addRow(QStringLiteral("Цена закупки за 1 шт.:"), m_buy);
    fields->addRow(QStringLiteral("Цена продажи за 1 шт.:"), m_sell);
    fields->addRow(QStringLiteral("Кол-во"), m_count);
    fields->addRow(QStringLiteral("№ накл:"), m_num);
    fields->addRow(QStringLiteral("Дата создания:"), m_date);
    fields->addRow(QStringLiteral("Ф.И.О:"), m_person);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
}

void TfmAddEditZurnalMaterial::load(const ReceiptData &r, const QString &goodName)
{
    // The key and the proposed number are kept outside the widgets, so receipt() can return them
    // even though no widget shows them.
    m_good = r.kod_smaterial;
    m_proposed = r.proposed;
    m_goodName->setText(goodName);
    m_code->setText(r.materialkod);
    m_barCode->setText(r.MATERIALSHTR);
    m_article->setText(r.MATERIALARTIC);
    m_buy->setMoney(r.materialprice);
    m_sell->setMoney(r.price);
    m_count->setValue(int(r.materialcount));
    m_num->setValue(int(r.num));
    m_date->setDate(r.dt);
    m_person->setText(r.fio);
    m_note->setText(r.prim);
}

ReceiptData TfmAddEditZurnalMaterial::receipt() const
{
    ReceiptData r;
    r.num = m_num->value();
    r.dt = m_date->date();
    r.kod_smaterial = m_good;
    r.materialkod = m_code->text();
    r.MATERIALSHTR = m_barCode->text();
    r.MATERIALARTIC = m_article->text();
    r.materialprice = m_buy->money();
    r.price = m_sell->money();
    r.materialcount = m_count->value();
    r.fio = m_person->text();
    r.prim = m_note->text();
    // The proposed number is returned exactly as loaded. The save can then compare it with num,
    // which the user may have changed.
    r.proposed = m_proposed;
    return r;
}
