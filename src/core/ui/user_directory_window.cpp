#include "core/ui/user_directory_window.h"

#include "core/data_module.h"
#include "core/errors.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/user_dialog.h"
#include "core/user_directory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Name, Login };

} // namespace

TfmSpravkaUser::TfmSpravkaUser(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_grid(new QTableWidget(0, 2, this))
    , m_dialog(new TfmAddEditUser(this))
{
    setObjectName("fmSpravkaUser");
    setWindowTitle(QStringLiteral("Справочник пользователей"));
    plainTitleBar(this);
    resize(520, 460);

    m_grid->setObjectName("users");
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Ф.И.О."), QStringLiteral("Логин")});
    m_grid->setColumnHidden(Login, true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfmSpravkaUser::edit);

    auto *menu = new QMenu(this);
    auto *buttons = new QVBoxLayout;
    auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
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
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void TfmSpravkaUser::reload(qint64 kod)
{
    const Dataset users = m_dm.open(QStringLiteral("dbUsers"));
    m_grid->setRowCount(users.rowCount());
    int current = users.rowCount() ? 0 : -1;
    for (int row = 0; row < users.rowCount(); ++row) {
        auto *name = new QTableWidgetItem(users.text(row, u"USERNAME"));
        name->setData(Qt::UserRole, users.integer(row, u"Kod"));
        m_grid->setItem(row, Name, name);
        m_grid->setItem(row, Login, new QTableWidgetItem(users.text(row, u"LOGIN")));
        if (users.integer(row, u"Kod") == kod)
            current = row;
    }
    if (current >= 0)
        m_grid->selectRow(current);
}

qint64 TfmSpravkaUser::currentKod() const
{
    const QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), Name);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TfmSpravkaUser::add()
{
    if (!requireRight(prava.PravaAdd, this))
        return;
    m_dialog->clearForNew();
    while (m_dialog->exec() == QDialog::Accepted) {
        try {
            reload(UserDirectory::add(m_dm.db(), m_dialog->user()));
            return;
        } catch (const DomainError &e) {
            Prompt::error(m_dialog, e.message());
        }
    }
}

void TfmSpravkaUser::edit()
{
    if (!requireRight(prava.PravaEdit, this))
        return;
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    const Dataset users = m_dm.open(QStringLiteral("dbUsers"));
    for (int row = 0; row < users.rowCount(); ++row)
        if (users.integer(row, u"Kod") == kod)
            m_dialog->setUser({users.text(row, u"USERNAME"), users.text(row, u"LOGIN"), {}, users.text(row, u"PRAVA")});
    while (m_dialog->exec() == QDialog::Accepted) {
        try {
            UserDirectory::edit(m_dm.db(), kod, m_dialog->user());
            reload(kod);
            return;
        } catch (const DomainError &e) {
            Prompt::error(m_dialog, e.message());
        }
    }
}

void TfmSpravkaUser::remove()
{
    if (!requireRight(prava.PravaDelete, this))
        return;
    const qint64 kod = currentKod();
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    try {
        UserDirectory::remove(m_dm.db(), kod);
    } catch (const DomainError &e) {
        Prompt::error(this, e.message());
    }
    reload();
}
