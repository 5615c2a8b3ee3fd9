/*
 * The edit dialog of a discount card type: a name limited to the KARTANAME column of SKARTA, and a
 * percent from 0 to 100 with two decimals. load() sets both and focuses the name; name() and
 * percent() read them back.
 */
#include "catalogues/ui/discount_card_dialog.h"

#include "core/ui/column_limit.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>

TfmAddEditDiscountCard::TfmAddEditDiscountCard(QWidget *parent)
    : EditDialog(QStringLiteral("Дисконтная карта"), parent)
    , m_name(new QLineEdit(this))
    , m_percent(new QDoubleSpinBox(this))
{
    setObjectName("fmAddEditDiscountCard");
    m_name->setObjectName("name");
    m_name->setMinimumWidth(320);
    limitToColumn(m_name, QStringLiteral("SKARTA"), QStringLiteral("KARTANAME"));
    // Typed with decimals, kept as a whole number by the save.
    m_percent->setObjectName("percent");
    // The Russian locale makes the spin box show and accept a comma as the decimal separator.
    m_percent->setLocale(QLocale(QLocale::Russian));
    // The spin box clamps any value outside 0 to 100, including values passed to load().
    m_percent->setRange(0, 100);
    m_percent->setDecimals(2);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Название:"), m_name);
    fields->addRow(QStringLiteral("%:"), m_percent);
}

void TfmAddEditDiscountCard::load(const QString &KARTANAME, double KARTAPR)
{
    m_name->setText(KARTANAME);
    m_percent->setValue(KARTAPR);
    // Focus goes to the name, whether the card is new or edited.
    m_name->setFocus();
}

QString TfmAddEditDiscountCard::name() const { return m_name->text(); }
double TfmAddEditDiscountCard::percent() const { return m_percent->value(); }
