#include "core/ui/run_command.h"

#include "core/errors.h"
#include "core/ui/prompt.h"

#include <exception>

bool runCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const DomainError &e) {
        Prompt::error(parent, e.message());
    } catch (const std::exception &e) {
        // A fault of the program itself: said plainly, and the window goes on.
        Prompt::error(parent, QStringLiteral("Команда не выполнена из-за ошибки программы: %1")
                                  .arg(QString::fromLocal8Bit(e.what())));
    }
    return false;
}
