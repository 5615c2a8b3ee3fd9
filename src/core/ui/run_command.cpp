#include "core/ui/run_command.h"

#include "core/errors.h"
#include "core/ui/prompt.h"

#include <exception>
#include <new>

bool runCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const DomainError &e) {
        Prompt::error(parent, e.message());
    } catch (const std::bad_alloc &) {
        // A document or a list too big for the memory left: the command is
        // dropped whole, and what it held is freed by now.
        Prompt::error(parent, QStringLiteral("Команда не выполнена: не хватило памяти. "
                                             "Закройте лишние окна или выберите меньший период."));
    } catch (const std::exception &e) {
        // A fault of the program itself: said plainly, and the window goes on.
        Prompt::error(parent, QStringLiteral("Команда не выполнена из-за ошибки программы: %1")
                                  .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Prompt::error(parent, QStringLiteral("Команда не выполнена из-за неизвестной ошибки программы."));
    }
    return false;
}
