/*
 * Combines a line edit for a person's name with a button that fills it through a chooser callback
 * set by the owner. Only the text is read back; no client or employee key is kept.
 */
#include "goods/ui/person_field.h"

#include "core/ui/column_limit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

PersonField::PersonField(QWidget *parent)
    : QWidget(parent)
    , m_name(new QLineEdit(this))
{
    m_name->setObjectName("fio");
    // The edit's length is limited by the UMATERIAL "fio" column that receives the name.
    limitToColumn(m_name, QStringLiteral("UMATERIAL"), QStringLiteral("fio"));
    auto *choose = new QToolButton(this);
    choose->setObjectName("choosePerson");
    choose->setText(QStringLiteral("…"));
    choose->setToolTip(QStringLiteral("Выбрать из справочника клиентов или сотрудников"));
    connect(choose, &QToolButton::clicked, this, [this] {
        // With no chooser set, the button does nothing. A cancelled choice leaves the typed name
        // unchanged.
        if (!m_chooser)
            return;
        if (const std::optional<QString> name = m_chooser(this))
            m_name->setText(*name);
    });
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_name, 1);
    layout->addWidget(choose);
}

QString PersonField::text() const { return m_name->text(); }
void PersonField::setText(const QString &name) { m_name->setText(name); }
