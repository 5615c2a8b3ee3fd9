/*
 * Builds the frame every directory window shares: a command panel, a centre for the list or tree,
 * and a chooser bar that appears only while the choose button carries the caption held in Choose.
 * The add, edit and delete commands carry the address of their right in m_rights and run the
 * virtual row commands through runOwn; refresh and print carry no right. choose() lends the window
 * to a modal dialog that is made once and kept, then gives it back to its former parent. showEvent
 * copies a tabbed copy's rights from the long-lived instance and decides whether the rows must be
 * read again.
 */
#include "core/ui/directory_window.h"

#include "core/ui/change_watch.h"
#include "core/ui/run_command.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Choose = QStringLiteral("Выбрать");

} // namespace

DirectoryWindow::DirectoryWindow(QWidget *parent)
    : QWidget(parent)
    , m_centre(new QVBoxLayout)
    , m_commands(new CommandPanel(this))
    , m_chooserBar(new QWidget(this))
    , m_chooseButton(new QPushButton(QStringLiteral("Закрыть"), m_chooserBar))
{
    using Command = CommandPanel::Command;
    // Each editing command gets the address of a field of m_rights. showEvent overwrites m_rights
    // in place, so that address stays the same after a tabbed copy takes new rights.
    m_commands->add(Command{QStringLiteral("Добавить"), "add", &m_rights.PravaAdd, [this] { runOwn(&DirectoryWindow::addRow); }});
    m_commands->add(Command{QStringLiteral("Редактировать"), "edit", &m_rights.PravaEdit, [this] { runOwn(&DirectoryWindow::editRow); }});
    m_commands->add(Command{QStringLiteral("Удалить"), "delete", &m_rights.PravaDelete, [this] { runOwn(&DirectoryWindow::removeRow); }});
    // A null right pointer marks a command with no right attached: refreshing and printing.
    m_commands->add(Command{QStringLiteral("Обновить"), "refresh", nullptr, [this] { reload(); }, CommandPanel::Button});
    m_commands->addSeparator("printLine");
    m_commands->add(Command{QStringLiteral("Печать"), "print", nullptr, [this] { printList(); }, CommandPanel::Menu});

    m_chooseButton->setObjectName("choose");
    // With autoDefault off, the button does not become the host dialog's default button when it
    // takes focus.
    m_chooseButton->setAutoDefault(false);
    auto *bar = new QHBoxLayout(m_chooserBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    bar->addWidget(m_chooseButton);
    // A chooser is left without a choice as plainly as it is made.
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), m_chooserBar);
    cancel->setObjectName("cancelChoice");
    cancel->setAutoDefault(false);
    bar->addWidget(cancel);
    // m_host is a QPointer, so it is null until the first choose() or after the dialog is gone;
    // without a host, both buttons do nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_host)
            m_host->reject();
    });
    m_chooserBar->setObjectName("chooserBar");
    m_chooserBar->hide();
    connect(m_chooseButton, &QPushButton::clicked, this, [this] {
        if (m_host && choiceAllowed())
            m_host->accept();
    });

    auto *middle = new QHBoxLayout;
    middle->addLayout(m_centre, 1);
    middle->addWidget(m_commands);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(m_chooserBar);
}

DirectoryWindow::~DirectoryWindow()
{
    // The host dialog is parented to the main window, not to this, so it would outlive the window
    // unless deleted here; a null QPointer makes this a no-op.
    delete m_host;
}

void DirectoryWindow::wrap(DirectoryWindow *longLived)
{
    m_longLived = longLived;
    setWindowTitle(longLived->windowTitle());
}

bool DirectoryWindow::isChooser() const
{
    // The chooser state lives only in the button's caption: choose() sets it and nothing here
    // resets it.
    return m_chooseButton->text() == Choose;
}

bool DirectoryWindow::choose()
{
    m_chooseButton->setText(Choose);
    // The chooser borrows this window for the time of the choice and gives
    // it back to its owner afterwards, so the owner's lifetime rules stay.
    QWidget *home = parentWidget();
    if (!m_host) {
        m_host = new QDialog(home ? home->window() : nullptr);
        m_host->setObjectName(objectName() + QStringLiteral("Chooser"));
        m_host->setWindowTitle(windowTitle());
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        // Small enough for a 1024×600 screen with its task bar.
        m_host->resize(980, 560);
    }
    // Adding the widget to the dialog's layout reparents it into the dialog; removeWidget and
    // setParent below undo this after exec returns.
    m_host->layout()->addWidget(this);
    show();
    const bool chosen = m_host->exec() == QDialog::Accepted;
    m_host->layout()->removeWidget(this);
    // Reparenting hides the widget, so the window does not stay visible where it came from.
    setParent(home);
    return chosen;
}

void DirectoryWindow::setTopPanel(QWidget *panel)
{
    // The cast relies on the constructor having given this window a QVBoxLayout; index 0 puts the
    // panel above the list and command row.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, panel);
}

void DirectoryWindow::setView(QAbstractItemView *view)
{
    m_centre->addWidget(view);
    m_commands->attach(view);
}

QAction *DirectoryWindow::addMenuCommand(const QString &caption)
{
    // The directory's own commands stand apart from the editing ones.
    if (!m_ownCommands)
        m_commands->addSeparator({}, "printLine");
    // The flag makes only the first own command add the separator.
    m_ownCommands = true;
    return m_commands->add({caption, {}, nullptr, {}, CommandPanel::Menu}, "printLine");
}

void DirectoryWindow::runOwn(void (DirectoryWindow::*command)())
{
    // When reloadOnChangesOf has set up a watch, the command runs through its heldOff; otherwise
    // it runs at once.
    if (m_watch)
        m_watch->heldOff([this, command] { (this->*command)(); });
    else
        (this->*command)();
}

void DirectoryWindow::reloadOnChangesOf(const Database &db, const QStringList &tables)
{
    // The second callback clears m_loaded, so a window that is not a chooser reads its rows again
    // on its next showing.
    m_watch = new ChangeWatch(this, db, tables, [this] { reload(); }, [this] { m_loaded = false; });
}

void DirectoryWindow::withoutPrint()
{
    // Both the command and its separator go, so no stray line is left in the menu.
    m_commands->hide("print");
    m_commands->hide("printLine");
}

void DirectoryWindow::add() { m_commands->run("add"); }
void DirectoryWindow::edit() { m_commands->run("edit"); }
void DirectoryWindow::remove() { m_commands->run("delete"); }
void DirectoryWindow::refresh() { m_commands->run("refresh"); }
void DirectoryWindow::print() { m_commands->run("print"); }

void DirectoryWindow::chooserShown()
{
    reload();
}

void DirectoryWindow::showEvent(QShowEvent *event)
{
    // The rights are taken on every showing; once the long-lived instance is destroyed, the
    // QPointer is null and the last rights stay.
    if (m_longLived)
        m_rights = m_longLived->m_rights;
    // The tabbed copy reads its rows when it first shows and then on
    // "Обновить"; the chooser sets itself up every time it is called.
    if (isChooser())
        runCommand(this, [this] { chooserShown(); });
    else if (!m_loaded)
        runCommand(this, [this] { reload(); });
    // Set for a chooser too, so the window reloads only once after a showing, unless the change
    // watch clears it again.
    m_loaded = true;
    m_chooserBar->setVisible(isChooser());
    QWidget::showEvent(event);
}
