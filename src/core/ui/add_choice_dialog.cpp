/*
 * Asks whether a new catalogue row is a leaf or a group. choose() resets the choice to the leaf
 * and runs the dialog modally; groupChosen() is read after choose() has returned true.
 */
#include "core/ui/add_choice_dialog.h"

#include "core/ui/dialog_frame.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

TfmVibGroup::TfmVibGroup(const QString &leafChoice, const QString &groupChoice, QWidget *parent)
    : QDialog(parent)
    , m_leaf(new QRadioButton(leafChoice, this))
    , m_group(new QRadioButton(groupChoice, this))
{
    setWindowTitle(QStringLiteral("Добавить"));
    plainTitleBar(this);
    m_leaf->setObjectName("leaf");
    m_group->setObjectName("group");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_leaf);
    layout->addWidget(m_group);
    layout->addSpacing(8);
    layout->addWidget(dialogButtons(this, QStringLiteral("Применить"), QStringLiteral("Закрыть")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfmVibGroup::choose()
{
    // The reset happens on every call, so a dialog that is reused after a group was picked still
    // opens on the leaf.
    m_leaf->setChecked(true);
    return exec() == QDialog::Accepted;
}

bool TfmVibGroup::groupChosen() const
{
    // The two radio buttons share a parent and so exclude each other: unchecked here means the
    // leaf.
    return m_group->isChecked();
}
