/*
 * The constructor puts itself in as the Prompt handler and keeps the one it replaced, which the
 * destructor restores.
 */
#include "support/scripted_prompt.h"

ScriptedPrompt::ScriptedPrompt() : m_previous(Prompt::setHandler(this)) {}
ScriptedPrompt::~ScriptedPrompt() { Prompt::setHandler(m_previous); }

void ScriptedPrompt::info(QWidget *, const QString &text) { messages << text; }

bool ScriptedPrompt::confirm(QWidget *, const QString &text)
{
    messages << text;
    return answers.isEmpty() ? true : answers.takeFirst();
}
