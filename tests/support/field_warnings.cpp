/*
 * Catches dataset-field warnings. While an Expected scope is live they are collected there;
 * otherwise they go to the earlier handler and then fail the test.
 */
#include "support/field_warnings.h"

#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QtMessageHandler previous = nullptr;
void (*failHook)(const QString &) = nullptr;
// The innermost live Expected. Each one saves the one before it in m_outer, so scopes nest as a
// stack and the destructor restores the outer one.
FieldWarnings::Expected *expected = nullptr;

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool unknownField = (type == QtWarningMsg || type == QtCriticalMsg) && context.category
                              && std::strcmp(context.category, "tavrenix.dataset.fields") == 0;
    if (unknownField && expected) {
        expected->messages.append(message);
        return;
    }
    if (previous)
        previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (!unknownField)
        return;
    // The fallbacks run in order: the Qt Test failure, then the hook, then abort.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), context.file ? context.file : __FILE__, context.line);
    else if (failHook)
        failHook(message);
    else
        std::abort();
}

} // namespace

namespace FieldWarnings {

void failTests(void (*fail)(const QString &message))
{
    if (fail)
        failHook = fail;
    const QtMessageHandler before = qInstallMessageHandler(handler);
    // Skipping our own handler keeps a repeated call from saving handler as its own previous,
    // which would recurse without end.
    if (before != handler)
        previous = before;
}

Expected::Expected()
    : m_outer(expected)
{
    // Installs the handler, so collecting works even if failTests was never called.
    failTests();
    expected = this;
}

Expected::~Expected()
{
    expected = m_outer;
}

} // namespace FieldWarnings
