#pragma once

#include <QString>

class QWidget;

// Every message box of the program: caption "Внимание", the information icon
// for refusals and errors, the warning icon with Yes and No for
// confirmations. Tests install a handler that records and answers instead.
class Prompt
{
public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void info(QWidget *parent, const QString &text) = 0;
        virtual bool confirm(QWidget *parent, const QString &text) = 0;
    };

    static void info(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text) { info(parent, text); }
    static bool confirm(QWidget *parent, const QString &text);
    // "Вы действительно хотите удалить запись?"
    static bool confirmDelete(QWidget *parent);

    // Replaces the message boxes (nullptr restores them); the caller keeps
    // ownership. Returns the handler it replaces (nullptr for the boxes).
    static Handler *setHandler(Handler *handler);
};
