/*
 * Sends every message box through one current handler. By default that is a QMessageBox handler,
 * and tests may replace it through setHandler.
 */
#include "core/ui/prompt.h"

#include <QMessageBox>

namespace {

class MessageBoxHandler : public Prompt::Handler
{
public:
    void info(QWidget *parent, const QString &text) override
    {
        QMessageBox::information(parent, QStringLiteral("Внимание"), text);
    }
    bool confirm(QWidget *parent, const QString &text) override
    {
        // No is the default button, so pressing Enter declines; only Yes returns true.
        return QMessageBox::warning(parent, QStringLiteral("Внимание"), text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
            == QMessageBox::Yes;
    }
};

// The default handler lives for the whole run, so current always points at a live handler when no
// test handler is set.
MessageBoxHandler messageBoxes;
Prompt::Handler *current = &messageBoxes;

} // namespace

void Prompt::info(QWidget *parent, const QString &text) { current->info(parent, text); }
bool Prompt::confirm(QWidget *parent, const QString &text) { return current->confirm(parent, text); }

bool Prompt::confirmDelete(QWidget *parent)
{
    return confirm(parent, QStringLiteral("Вы действительно хотите удалить запись?"));
}

Prompt::Handler *Prompt::setHandler(Handler *handler)
{
    // The default handler is reported as nullptr, so passing the result back to setHandler
    // restores the boxes.
    Handler *previous = current == &messageBoxes ? nullptr : current;
    // nullptr falls back to the message boxes.
    current = handler ? handler : &messageBoxes;
    return previous;
}
