#pragma once

#include <QDialog>

class QComboBox;

// "Выберите год": the year of the cash order register. The list always
// holds the current year and starts on it.
class TfmYear : public QDialog
{
    Q_OBJECT
public:
    explicit TfmYear(QWidget *parent = nullptr);

    // Lists the years again around today's year and selects it.
    void reset();
    int year() const;

private:
    QComboBox *m_year;
};
