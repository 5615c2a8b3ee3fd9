#pragma once

#include "core/data_module.h"
#include "core/reports/document_sink.h"
#include "support/scripted_prompt.h"
#include "support/test_database.h"
#include "support/window_driver.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <utility>

struct Rights;
class TfmMain;

// What every window test stands on: a new salon database with its data
// module, messages recorded and confirmations answered by the test, and
// printed documents saved into a folder of the fixture's instead of opened.
// Made in a test's init() and dropped in its cleanup(), after the windows.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    Database &db() { return m_base.db(); }
    TDM &dm() { return m_dm; }
    ScriptedPrompt &prompt() { return m_prompt; }
    // The documents printed so far whose file names match `pattern`, in name order.
    QStringList printed(const QString &pattern = QStringLiteral("*")) const;

    // Makes a window from `args` and shows it at `size`, waiting until it is
    // on screen, as a tab of the main window would be.
    template <class Window, class... Args>
    std::unique_ptr<Window> open(QSize size, Args &&...args)
    {
        return show(std::make_unique<Window>(std::forward<Args>(args)...), size);
    }
    // The same for a window the test prepared before it shows.
    template <class Window>
    std::unique_ptr<Window> show(std::unique_ptr<Window> window, QSize size)
    {
        return shown(std::move(window), size.width(), size.height());
    }

    // The main window on this fixture's data module, not yet shown, with the
    // windows and menu commands of the subsystems whose registrations are
    // given (Catalogues::registerWindows, ...), for a user with every right.
    std::unique_ptr<TfmMain> mainWindow(std::initializer_list<void (*)(TfmMain &)> subsystems);
    // ... or for a user with just `rights`.
    std::unique_ptr<TfmMain> mainWindow(std::initializer_list<void (*)(TfmMain &)> subsystems, const Rights &rights);

private:
    TestDatabase m_base;
    TDM m_dm;
    ScriptedPrompt m_prompt;
    QTemporaryDir m_printed;
    SavingDocumentSink m_sink;
};
