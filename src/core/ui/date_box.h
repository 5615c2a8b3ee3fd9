#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A date typed as dd.mm.yyyy or picked from a calendar. Unlike a date
// spin box it may be left empty, for dates that are not known (a birthday).
class DateBox : public QWidget
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // The date; invalid when the box is empty or its text is not a date.
    QDate date() const;
    void setDate(const QDate &date);
    bool isEmpty() const;
    // Empty, or a real date.
    bool isValid() const;
    QLineEdit *edit() const { return m_edit; }

private:
    QLineEdit *m_edit;
    QToolButton *m_pick;
};
