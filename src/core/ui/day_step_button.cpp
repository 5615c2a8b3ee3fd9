/*
 * Builds a journal's day-step control: an action owned by the journal carries the label, the
 * Alt+arrow key, the hint and the step call, and a tool button shows that action. The action is
 * added to the journal itself, so its key works without the button having focus.
 */
#include "core/ui/day_step_button.h"

#include <QAction>
#include <QKeySequence>
#include <QToolButton>

QToolButton *dayStepButton(QWidget *journal, int days, std::function<void()> step)
{
    // Only the sign of days is read, so 0 or +2 also give «>».
    const bool back = days < 0;
    auto *action = new QAction(back ? QStringLiteral("<") : QStringLiteral(">"), journal);
    action->setObjectName(back ? QStringLiteral("previousDayKey") : QStringLiteral("nextDayKey"));
    action->setShortcut(QKeySequence(Qt::ALT | (back ? Qt::Key_Left : Qt::Key_Right)));
    // The journal's own key: two open journals do not claim it from each other.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip((back ? QStringLiteral("Предыдущий день") : QStringLiteral("Следующий день"))
                       + QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText) + u')');
    QObject::connect(action, &QAction::triggered, journal, std::move(step));
    journal->addAction(action);
    auto *button = new QToolButton(journal);
    button->setObjectName(back ? QStringLiteral("previousDay") : QStringLiteral("nextDay"));
    button->setDefaultAction(action);
    return button;
}
