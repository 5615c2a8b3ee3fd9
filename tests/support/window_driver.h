#pragma once

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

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

// Shows a window at the given size and waits until it is on screen, as a
// tab of the main window would be.
template <class Window>
std::unique_ptr<Window> shown(std::unique_ptr<Window> window, int width, int height)
{
    window->resize(width, height);
    window->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window.get());
    return window;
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
