#pragma once

#include <QComboBox>

class Dataset;

// "Группа:" of a catalogue's dialogs: "Вне группы" (the top level, -1) and
// then the groups, each under its parent and indented by its depth.
class GroupChoice : public QComboBox
{
    Q_OBJECT
public:
    explicit GroupChoice(QWidget *parent = nullptr);

    // Lists the groups of a lookup dataset (fields kod, kod_top and
    // nameField). A group being edited is left out with all its subgroups,
    // so it cannot be put under itself.
    void setGroups(const Dataset &groups, const QString &nameField, qint64 editedGroup = 0);
    // The chosen parent: a group's key, or -1 for the top level.
    qint64 kod_top() const;
    // Chooses a parent; one not listed chooses the top level.
    void setKodTop(qint64 kod_top);
};
