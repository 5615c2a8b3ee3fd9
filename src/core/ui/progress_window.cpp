/*
 * A small fixed-size dialog with one bar. start sets the range and shows the dialog, and
 * setPosition moves the bar; both run pending events so the dialog redraws while the caller's loop
 * holds the thread.
 */
#include "core/ui/progress_window.h"

#include "core/ui/dialog_frame.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TfmProgressBar::TfmProgressBar(QWidget *parent)
    : QDialog(parent)
    , m_bar(new QProgressBar(this))
{
    setObjectName("fmProgressBar");
    setWindowTitle(QStringLiteral("Формирование кассового ордера"));
    plainTitleBar(this);
    m_bar->setObjectName("ProgressBar");
    m_bar->setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    // The dialog takes the layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmProgressBar::start(int steps)
{
    // steps 0 makes minimum and maximum equal, which QProgressBar shows as a busy indicator.
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    show();
    // Excluding user input lets the window paint without running clicks or keys in the middle of
    // the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmProgressBar::setPosition(int position)
{
    m_bar->setValue(position);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TfmProgressBar::position() const { return m_bar->value(); }
