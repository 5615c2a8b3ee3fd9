#pragma once

#include "core/rights.h"

#include <QPointer>
#include <QWidget>

// A directory of the salon (clients, services, employees, ...). Its
// long-lived instance lives for the whole run, holds the user's add, edit
// and delete rights on it and serves other windows as a chooser. The main
// menu opens a tabbed copy instead: a new window of the same class, wrapped
// around the long-lived one, that takes its caption once and its rights
// each time it is shown.
class DirectoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DirectoryWindow(QWidget *parent = nullptr);

    DirectoryRights prava;

    // Makes this window the tabbed copy of `longLived`.
    void wrap(DirectoryWindow *longLived);
    DirectoryWindow *longLived() const { return m_longLived; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<DirectoryWindow> m_longLived;
};
