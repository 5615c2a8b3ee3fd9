#pragma once

#include <QGroupBox>

class QLineEdit;
class QToolButton;

// The search panel on top of a directory: a captioned box with the text
// to look for (search) and the button "Поиск" (searchButton); Enter in the box
// searches as well.
class SearchBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit SearchBox(const QString &caption, QWidget *parent = nullptr);

    QString text() const;
    QLineEdit *edit() const { return m_edit; }

Q_SIGNALS:
    void searchRequested();

private:
    QLineEdit *m_edit;
    QToolButton *m_search;
};
