#pragma once

#include "core/ui/prompt.h"

#include <QList>
#include <QStringList>

// Installs itself as the Prompt handler for its lifetime: records every
// message and answers confirmations from a queue (Yes when it is empty).
// One made inside a test stands in front of the fixture's until it goes.
class ScriptedPrompt : public Prompt::Handler
{
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;

    void info(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &text) override;

    QStringList messages;
    QList<bool> answers;

private:
    Prompt::Handler *m_previous;   // answers again once this one is gone
};
