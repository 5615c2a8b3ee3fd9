#pragma once

#include "core/data_module.h"
#include "core/reports/document_sink.h"
#include "support/scripted_prompt.h"
#include "support/test_database.h"
#include "support/window_driver.h"

#include <QStringList>
#include <QTemporaryDir>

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

private:
    TestDatabase m_base;
    TDM m_dm;
    ScriptedPrompt m_prompt;
    QTemporaryDir m_printed;
    SavingDocumentSink m_sink;
};
