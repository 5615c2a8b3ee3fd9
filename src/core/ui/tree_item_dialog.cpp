/*
 * Places one named row in a catalogue tree by adding a group chooser and a length-capped name box
 * to EditDialog's form. load() fills both from the caller's data, and kod_top() and name() read
 * the user's choice back.
 */
#include "core/ui/tree_item_dialog.h"

#include "core/ui/group_choice.h"

#include <QFormLayout>
#include <QLineEdit>

TreeItemDialog::TreeItemDialog(const QString &caption, const QString &nameCaption, int nameLength, QWidget *parent)
    : EditDialog(caption, parent)
    , m_group(new GroupChoice(this))
    , m_name(new QLineEdit(this))
{
    m_group->setObjectName("group");
    m_name->setObjectName("name");
    // The name box refuses typing beyond nameLength characters.
    m_name->setMaxLength(nameLength);
    m_name->setMinimumWidth(360);
    form()->addRow(QStringLiteral("Группа:"), m_group);
    form()->addRow(nameCaption, m_name);
}

void TreeItemDialog::load(const Dataset &groups, const QString &nameField, qint64 kod_top, const QString &name,
                          qint64 editedGroup)
{
    // The group list has to be loaded before setKodTop can pick a group from it; editedGroup is
    // passed along so the list can leave out that group and its subgroups.
    m_group->setGroups(groups, nameField, editedGroup);
    m_group->setKodTop(kod_top);
    m_name->setText(name);
    m_name->setFocus();
}

qint64 TreeItemDialog::kod_top() const { return m_group->kod_top(); }
QString TreeItemDialog::name() const { return m_name->text(); }
