#pragma once

#include <QDialog>

class QProgressBar;

// "Формирование кассового ордера": how far the printing of cash orders has got.
class TfmProgressBar : public QDialog
{
    Q_OBJECT
public:
    explicit TfmProgressBar(QWidget *parent = nullptr);

    // Shows the window at the start of `steps` steps.
    void start(int steps);
    // Moves the bar to `position` and lets the window redraw.
    void setPosition(int position);
    int position() const;

private:
    QProgressBar *m_bar;
};
