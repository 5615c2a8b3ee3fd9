#pragma once

#include <QString>
#include <QStringList>

// Turns a warning about a dataset field asked for by a name the dataset does
// not have (lcDatasetFields) into a test failure; every other message goes
// on to the handler that was there before, as it was. Under Qt Test the
// failure is the running test function's; elsewhere `fail` reports it (the
// GoogleTest main passes ADD_FAILURE), and without one the test aborts.
// Qt Test replaces the message handler when it starts, so its tests install
// this after that: TestDatabase does, and may be called again safely.
namespace FieldWarnings {

void failTests(void (*fail)(const QString &message) = nullptr);

// For a test that asks for an unknown field on purpose: while it lives the
// field warnings are collected in `messages` instead of failing the test.
class Expected
{
public:
    Expected();
    ~Expected();
    Expected(const Expected &) = delete;
    Expected &operator=(const Expected &) = delete;

    QStringList messages;

private:
    Expected *m_outer;
};

} // namespace FieldWarnings
