#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A date typed as 5.3.1990, 05.03.1990 or 05031990, or picked from a
// calendar. Unlike a date spin box it may be left empty, for dates that are
// not known (a birthday). A two-digit year is refused: 05.03.25 could be a
// birthday of 1925 as well as a hiring of 2025.
class DateBox : public QWidget
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    ~DateBox() override;

    // The date a text stands for; invalid when it is not one of the forms above.
    static QDate parse(const QString &text);

    // The date; invalid when the box is empty or its text is not a date.
    QDate date() const;
    void setDate(const QDate &date);
    bool isEmpty() const;
    // Empty, or a real date.
    bool isValid() const;
    QLineEdit *edit() const { return m_edit; }

    // What the field is called in a refusal; a dialog with a captioned row
    // for the box does without it.
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    QLineEdit *m_edit;
    QToolButton *m_pick;
    QString m_caption;
};
