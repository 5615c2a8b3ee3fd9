#pragma once

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `step` on the next modal dialog once it is up, so a test can drive a
// dialog the code under test shows with exec().
inline void onNextModal(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(step);
            return;
        }
        step(modal);
    });
}

inline void clickButton(QWidget *window, const char *name)
{
    QPushButton *button = window->findChild<QPushButton *>(name);
    Q_ASSERT(button);
    button->click();
}

// Saves a picture of the window for review when TAVRENIX_SHOTS names a folder.
inline void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("TAVRENIX_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
