/*
 * Lists the program's users and runs add, edit and delete through one reusable TfmAddEditUser.
 * Each command first checks its right through requireRight, then runs the UserDirectory call
 * inside runCommand, then reloads the list from the data module's dbUsers dataset. The buttons and
 * the grid's context menu run the same slots, so the checks apply to both.
 */
#include "core/ui/user_directory_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/directories/user_directory.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "core/ui/user_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfmSpravkaUser::TfmSpravkaUser(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_users(new DatasetModel(this))
    , m_grid(new QTableView(this))
    , m_dialog(new TfmAddEditUser(this))
{
    setObjectName("fmSpravkaUser");
    setWindowTitle(QStringLiteral("Справочник пользователей"));
    plainTitleBar(this);
    resize(520, 460);

    // The login is kept but not shown.
    m_users->setColumns({{QStringLiteral("USERNAME"), QStringLiteral("Ф.И.О.")},
                         {QStringLiteral("LOGIN"), QStringLiteral("Логин")}});
    m_grid->setObjectName("users");
    m_grid->setModel(m_users);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double-click runs the same edit command as the button, right check included.
    connect(m_grid, &QTableView::doubleClicked, this, &TfmSpravkaUser::edit);

    auto *menu = new QMenu(this);
    auto *buttons = new QVBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With auto-default off, Enter does not press any of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    // Each command gets a button and a context menu entry, both connected to the same slot.
    auto command = [&](const char *name, const QString &caption, void (TfmSpravkaUser::*slot)()) {
        connect(button(name, caption), &QPushButton::clicked, this, slot);
        connect(menu->addAction(caption), &QAction::triggered, this, slot);
    };
    command("add", QStringLiteral("Добавить"), &TfmSpravkaUser::add);
    command("edit", QStringLiteral("Редактировать"), &TfmSpravkaUser::edit);
    command("delete", QStringLiteral("Удалить"), &TfmSpravkaUser::remove);
    buttons->addStretch();
    connect(button("close", QStringLiteral("Закрыть")), &QPushButton::clicked, this, &QDialog::reject);

    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, so it is mapped from the viewport to
    // place the menu under the cursor.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void TfmSpravkaUser::reload(qint64 kod)
{
    // The list is reopened from the data module every time, so it shows the database as it is
    // after the command.
    m_users->setDataset(m_dm.open(QStringLiteral("dbUsers")));
    // The login column is hidden again each time the model gets a new dataset.
    m_grid->setColumnHidden(1, true);
    const Dataset &users = m_users->dataset();
    int current = users.rowOf(u"Kod", kod);
    // If the row with `kod` is gone (for example, just deleted), the first row is selected
    // instead; an empty list selects nothing.
    if (current < 0 && users.rowCount() > 0)
        current = 0;
    if (current >= 0)
        m_grid->selectRow(current);
}

qint64 TfmSpravkaUser::currentKod() const
{
    const QModelIndex current = m_grid->currentIndex();
    // 0 means no row is current, and every command treats it as nothing to act on.
    return current.isValid() ? m_users->dataset().integer(current.row(), u"Kod") : 0;
}

void TfmSpravkaUser::add()
{
    if (!requireRight(prava.PravaAdd, this))
        return;
    // The dialog is cleared once, before the loop. If the save fails, it reopens with what the
    // user typed; it closes only on success or on cancel.
    m_dialog->clearForNew();
    while (m_dialog->exec() == QDialog::Accepted) {
        // The list is reloaded on the new user's kod, so the added user ends up selected.
        if (runCommand(m_dialog, [this] { reload(UserDirectory::add(m_dm.db(), m_dialog->user())); }))
            return;
    }
}

void TfmSpravkaUser::edit()
{
    if (!requireRight(prava.PravaEdit, this))
        return;
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    const Dataset &users = m_users->dataset();
    const int row = m_grid->currentIndex().row();
    // The password stays empty, so the box starts blank and an untouched box keeps the stored
    // password.
    m_dialog->setUser({users.text(row, u"USERNAME"), users.text(row, u"LOGIN"), {}, users.text(row, u"PRAVA")});
    while (m_dialog->exec() == QDialog::Accepted) {
        if (runCommand(m_dialog, [&] {
                UserDirectory::edit(m_dm.db(), kod, m_dialog->user());
                reload(kod);
            }))
            return;
    }
}

void TfmSpravkaUser::remove()
{
    if (!requireRight(prava.PravaDelete, this))
        return;
    const qint64 kod = currentKod();
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    // userKod, the kod of the signed-in user, is passed along with the row to delete.
    runCommand(this, [&] { UserDirectory::remove(m_dm.db(), kod, userKod); });
    // The reload runs whether or not the delete went through. After a delete the first row is
    // selected; after a failure the same row stays selected.
    reload(kod);
}
