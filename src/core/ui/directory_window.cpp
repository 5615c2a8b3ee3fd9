#include "core/ui/directory_window.h"

#include "core/errors.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Choose = QStringLiteral("Выбрать");

QPushButton *frameButton(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(caption);
    // Enter in a search box must not press a command.
    button->setAutoDefault(false);
    return button;
}

} // namespace

DirectoryWindow::DirectoryWindow(QWidget *parent)
    : QWidget(parent)
    , m_centre(new QVBoxLayout)
    , m_bottom(new QWidget(this))
    , m_cxButton8(frameButton("cxButton8", QStringLiteral("Закрыть"), m_bottom))
    , m_menu(new QMenu(this))
{
    auto *commands = new QVBoxLayout;
    auto command = [&](const char *name, const QString &caption, void (DirectoryWindow::*slot)()) {
        QPushButton *button = frameButton(name, caption, this);
        commands->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    command("add", QStringLiteral("Добавить"), &DirectoryWindow::add);
    command("edit", QStringLiteral("Редактировать"), &DirectoryWindow::edit);
    command("delete", QStringLiteral("Удалить"), &DirectoryWindow::remove);
    command("refresh", QStringLiteral("Обновить"), &DirectoryWindow::refresh);
    commands->addStretch();

    connect(m_menu->addAction(QStringLiteral("Добавить")), &QAction::triggered, this, &DirectoryWindow::add);
    connect(m_menu->addAction(QStringLiteral("Редактировать")), &QAction::triggered, this, &DirectoryWindow::edit);
    connect(m_menu->addAction(QStringLiteral("Удалить")), &QAction::triggered, this, &DirectoryWindow::remove);
    m_printSeparator = m_menu->addSeparator();
    QAction *printAction = m_menu->addAction(QStringLiteral("Печать"));
    printAction->setObjectName("print");
    connect(printAction, &QAction::triggered, this, &DirectoryWindow::print);

    auto *bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch();
    bottom->addWidget(m_cxButton8);
    m_bottom->setObjectName("pnBottom");
    m_bottom->hide();
    connect(m_cxButton8, &QPushButton::clicked, this, [this] {
        if (m_host && choiceAllowed())
            m_host->accept();
    });

    auto *middle = new QHBoxLayout;
    middle->addLayout(m_centre, 1);
    middle->addLayout(commands);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(m_bottom);
}

DirectoryWindow::~DirectoryWindow()
{
    delete m_host;
}

void DirectoryWindow::wrap(DirectoryWindow *longLived)
{
    m_longLived = longLived;
    setWindowTitle(longLived->windowTitle());
}

bool DirectoryWindow::isChooser() const
{
    return m_cxButton8->text() == Choose;
}

bool DirectoryWindow::choose()
{
    m_cxButton8->setText(Choose);
    // The chooser borrows this window for the time of the choice and gives
    // it back to its owner afterwards, so the owner's lifetime rules stay.
    QWidget *home = parentWidget();
    if (!m_host) {
        m_host = new QDialog(home ? home->window() : nullptr);
        m_host->setObjectName(objectName() + QStringLiteral("Chooser"));
        m_host->setWindowTitle(windowTitle());
        auto *layout = new QVBoxLayout(m_host);
        layout->setContentsMargins(0, 0, 0, 0);
        m_host->resize(1280, 680);
    }
    m_host->layout()->addWidget(this);
    show();
    const bool chosen = m_host->exec() == QDialog::Accepted;
    m_host->layout()->removeWidget(this);
    setParent(home);
    return chosen;
}

void DirectoryWindow::setTopPanel(QWidget *panel)
{
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, panel);
}

void DirectoryWindow::setView(QAbstractItemView *view)
{
    m_centre->addWidget(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { m_menu->popup(view->viewport()->mapToGlobal(at)); });
}

QAction *DirectoryWindow::addMenuCommand(const QString &caption)
{
    // The directory's own commands stand apart from the editing ones.
    if (!m_ownCommands)
        m_ownCommands = m_menu->insertSeparator(m_printSeparator);
    auto *action = new QAction(caption, m_menu);
    m_menu->insertAction(m_printSeparator, action);
    return action;
}

void DirectoryWindow::gated(bool granted, void (DirectoryWindow::*command)())
{
    if (requireRight(granted, this))
        (this->*command)();
}

void DirectoryWindow::add() { gated(prava.PravaAdd, &DirectoryWindow::addRow); }
void DirectoryWindow::edit() { gated(prava.PravaEdit, &DirectoryWindow::editRow); }
void DirectoryWindow::remove() { gated(prava.PravaDelete, &DirectoryWindow::removeRow); }

void DirectoryWindow::refresh()
{
    attempt([this] { reload(); });
}

void DirectoryWindow::print()
{
    attempt([this] { printList(); });
}

bool DirectoryWindow::attempt(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const DomainError &e) {
        Prompt::error(this, e.message());
        return false;
    }
}

void DirectoryWindow::chooserShown()
{
    reload();
}

void DirectoryWindow::showEvent(QShowEvent *event)
{
    if (m_longLived)
        prava = m_longLived->prava;
    // The tabbed copy reads its rows when it first shows and then on
    // "Обновить"; the chooser sets itself up every time it is called.
    if (isChooser())
        attempt([this] { chooserShown(); });
    else if (!m_loaded)
        attempt([this] { reload(); });
    m_loaded = true;
    m_bottom->setVisible(isChooser());
    QWidget::showEvent(event);
}
