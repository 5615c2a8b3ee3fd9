#pragma once

#include <QDialog>

class QRadioButton;

// "Добавить" of a catalogue: whether the new row is a leaf (a service, a
// good) or a group. "Применить" confirms, "Закрыть" cancels.
class TfmVibGroup : public QDialog
{
    Q_OBJECT
public:
    TfmVibGroup(const QString &leafChoice, const QString &groupChoice, QWidget *parent = nullptr);

    // Shows the dialog with the leaf preselected; true when "Применить" was pressed.
    bool choose();
    bool groupChosen() const;

private:
    QRadioButton *m_leaf;
    QRadioButton *m_group;
};
