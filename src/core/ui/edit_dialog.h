#pragma once

#include <QDialog>

#include <functional>

class DateBox;
class QFormLayout;

// The add and edit dialogs of the directories: fields in the body, the
// buttons "Сохранить" and "Закрыть" at the foot. "Сохранить" runs the save
// the caller gave; when the save is refused (a rule of the salon or the
// database) the reason is shown and the dialog stays open with everything
// the user typed, and nothing is stored. A date box holding text that is not
// a date stops the save before it runs, naming the field.
class EditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditDialog(const QString &caption, QWidget *parent = nullptr);

    // Shows the dialog until a save goes through (true) or the user closes it (false).
    bool run(const std::function<void()> &save);

public Q_SLOTS:
    // "Сохранить"
    void accept() override;

protected:
    // The fields, one captioned row each; made on first use.
    QFormLayout *form();
    // The area above the buttons, for a dialog that lays its fields out itself.
    QWidget *body() const { return m_body; }

private:
    // The first date box within reach whose text is not a date is refused.
    bool datesAreDates();
    // The field's name: the box's own caption, else its row's label.
    QString caption(const DateBox *box) const;

    QWidget *m_body;
    QFormLayout *m_form = nullptr;
    std::function<void()> m_save;
};
