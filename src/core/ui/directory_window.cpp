#include "core/ui/directory_window.h"

DirectoryWindow::DirectoryWindow(QWidget *parent)
    : QWidget(parent)
{
}

void DirectoryWindow::wrap(DirectoryWindow *longLived)
{
    m_longLived = longLived;
    setWindowTitle(longLived->windowTitle());
}

void DirectoryWindow::showEvent(QShowEvent *event)
{
    if (m_longLived)
        prava = m_longLived->prava;
    QWidget::showEvent(event);
}
