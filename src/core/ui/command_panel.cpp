/*
 * Keeps a window's commands as an ordered list of rows, each with an optional button in a vertical
 * column, an optional context-menu item and an optional shortcut action on the parent window. add
 * and addSeparator find their place by a command's name and insert into the list, the button
 * layout and the menu at matching positions. Buttons, menu items and keys all end in run(), which
 * looks the row up by name, checks its right and runs its action through runCommand; hide switches
 * off all three parts of a row.
 */
#include "core/ui/command_panel.h"

#include "core/ui/require_right.h"
#include "core/ui/run_command.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

CommandPanel::CommandPanel(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new QVBoxLayout(this))
    , m_menu(new QMenu(this))
{
    setObjectName("commands");
    m_buttons->setContentsMargins(0, 0, 0, 0);
    // The stretch stays last and keeps the buttons at the top; buttonPlace inserts before it.
    m_buttons->addStretch();
}

int CommandPanel::find(const QString &name) const
{
    // An empty name never matches, so an unnamed separator cannot be found, and an empty `before`
    // means the end.
    for (int row = 0; row < m_rows.size(); ++row)
        if (!name.isEmpty() && m_rows[row].command.name == name)
            return row;
    return -1;
}

QAction *CommandPanel::menuPlace(int row) const
{
    // Walks forward from the given row to the first row that has a menu item, so a new item still
    // lands before the named command when that command is button-only; nullptr makes the menu
    // append.
    for (; row >= 0 && row < m_rows.size(); ++row)
        if (m_rows[row].action)
            return m_rows[row].action;
    return nullptr;
}

int CommandPanel::buttonPlace(int row) const
{
    for (; row >= 0 && row < m_rows.size(); ++row)
        if (m_rows[row].button)
            return m_buttons->indexOf(m_rows[row].button);
    // With three buttons and the stretch the count is 4, so a new button goes at index 3, after
    // the last button and before the stretch.
    return m_buttons->count() - 1;   // before the stretch
}

namespace {

// The everyday commands answer the same keys in every window, and their
// menu items show them.
QKeySequence shortcutOf(const QString &name)
{
    static const QHash<QString, QKeySequence> keys = {
        {QStringLiteral("add"), QKeySequence(Qt::Key_Insert)},
        {QStringLiteral("book"), QKeySequence(Qt::Key_Insert)},
        {QStringLiteral("edit"), QKeySequence(Qt::Key_F2)},
        {QStringLiteral("delete"), QKeySequence(Qt::Key_Delete)},
        {QStringLiteral("pay"), QKeySequence(Qt::Key_F9)},
        {QStringLiteral("refresh"), QKeySequence(QKeySequence::Refresh)},
        {QStringLiteral("print"), QKeySequence(QKeySequence::Print)},
    };
    // Any other name gets an empty sequence, and its command gets no key.
    return keys.value(name);
}

} // namespace

QAction *CommandPanel::add(const Command &command, const QString &before)
{
    const QKeySequence shortcut = shortcutOf(command.name);
    const int at = find(before);
    Row row{command};
    if (command.place & Button) {
        row.button = new QPushButton(command.caption, this);
        row.button->setObjectName(command.name);
        // With the key F2, the command «Изменить» gets the tooltip "Изменить (F2)".
        row.button->setToolTip(shortcut.isEmpty() ? command.caption
                                                  : command.caption + QStringLiteral(" (")
                                                        + shortcut.toString(QKeySequence::NativeText) + u')');
        // Enter in a search box must not press a command.
        row.button->setAutoDefault(false);
        m_buttons->insertWidget(buttonPlace(at), row.button);
        // The click captures only the name, so run() finds the row when it is clicked, after any
        // later insertions.
        connect(row.button, &QPushButton::clicked, this, [this, name = command.name] { run(name); });
    }
    if (command.place & Menu) {
        row.action = new QAction(command.caption, m_menu);
        row.action->setObjectName(command.name);
        m_menu->insertAction(menuPlace(at), row.action);
        // A menu item with no action is left unconnected, for the window to connect itself.
        if (command.action)
            connect(row.action, &QAction::triggered, this, [this, name = command.name] { run(name); });
    }
    // A panel without a parent widget gets no shortcut, having no window to put the key on.
    if (!shortcut.isEmpty() && parentWidget()) {
        // The window listens for the key while it or one of its children has
        // the focus, so two open journals do not claim the same key; a
        // command without a menu item gets an item of its own that is only
        // a key.
        QAction *key = row.action ? row.action : new QAction(command.caption, this);
        if (!row.action)
            connect(key, &QAction::triggered, this, [this, name = command.name] { run(name); });
        key->setShortcut(shortcut);
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        parentWidget()->addAction(key);
        row.key = key;
    }
    // Inserted at the index of `before`, so the list keeps the same order as the buttons and the
    // menu.
    m_rows.insert(at < 0 ? m_rows.size() : at, row);
    return row.action;
}

void CommandPanel::addSeparator(const QString &name, const QString &before)
{
    const int at = find(before);
    Row row;
    row.command.name = name;
    // A separator row has no button and no key, only a menu item placed like a command's.
    row.action = m_menu->insertSeparator(menuPlace(at));
    m_rows.insert(at < 0 ? m_rows.size() : at, row);
}

void CommandPanel::run(const QString &name)
{
    const int row = find(name);
    if (row < 0)
        return;
    const Command &command = m_rows[row].command;
    // The flag is dereferenced at run time, so a right granted after add() counts.
    if (command.right && !requireRight(*command.right, window()))
        return;
    if (command.action)
        runCommand(window(), command.action);
}

void CommandPanel::hide(const QString &name)
{
    if (QPushButton *b = button(name))
        b->hide();
    if (QAction *a = action(name))
        a->setVisible(false);
    // The key action is disabled rather than removed, so the shortcut no longer fires while the
    // row keeps its place.
    if (const int row = find(name); row >= 0 && m_rows[row].key)
        m_rows[row].key->setEnabled(false);
}

QPushButton *CommandPanel::button(const QString &name) const
{
    const int row = find(name);
    return row < 0 ? nullptr : m_rows[row].button;
}

QAction *CommandPanel::action(const QString &name) const
{
    const int row = find(name);
    return row < 0 ? nullptr : m_rows[row].action;
}

void CommandPanel::attach(QAbstractItemView *view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position arrives in viewport coordinates and is mapped to the screen for the
    // popup.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { m_menu->popup(view->viewport()->mapToGlobal(at)); });
}

