#pragma once

#include "core/ui/edit_dialog.h"

class Dataset;
class GroupChoice;
class QLineEdit;

// A dialog that places one named row in a catalogue's tree: its group
// ("Группа:") and its name. Groups of services and of goods, and goods
// themselves, are saved from it.
class TreeItemDialog : public EditDialog
{
    Q_OBJECT
public:
    // `nameCaption` labels the name box, which takes at most `nameLength` characters.
    TreeItemDialog(const QString &caption, const QString &nameCaption, int nameLength, QWidget *parent = nullptr);

    // Fills the dialog: the group list (leaving out editedGroup and its
    // subgroups), the chosen group and the name.
    void load(const Dataset &groups, const QString &nameField, qint64 kod_top, const QString &name,
              qint64 editedGroup = 0);
    qint64 kod_top() const;
    QString name() const;

private:
    GroupChoice *m_group;
    QLineEdit *m_name;
};
