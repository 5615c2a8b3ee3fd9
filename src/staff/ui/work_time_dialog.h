#pragma once

#include <QDialog>
#include <QTime>

class QTimeEdit;

// "Время работы:": the start and end of the working day set on the chosen
// cells of the schedule.
class TfmAddEditGraficRab : public QDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditGraficRab(QWidget *parent = nullptr);

    // Shows the dialog with these hours; true on "Сохранить".
    bool ask(const QTime &timestart, const QTime &timeend);
    QTime timestart() const;
    QTime timeend() const;

private:
    QTimeEdit *m_start;
    QTimeEdit *m_end;
};
