/*
 * Shows the login dialog: users from dbUsers fill a combo box, each carrying its Kod, and accept()
 * checks the password through Login::check. A right password keeps the user's rights and names the
 * user to the audit log before the dialog closes accepted; a wrong one leaves it open for another
 * try.
 */
#include "core/ui/login_window.h"

#include "core/data_module.h"
#include "core/errors.h"
#include "core/db/audit_log.h"
#include "core/login.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Wraps one widget in a titled group box.
QGroupBox *titled(const QString &title, QWidget *content, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

} // namespace

TfmVhod::TfmVhod(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_user(new QComboBox(this))
    , m_password(new QLineEdit(this))
{
    setObjectName("fmVhod");
    setWindowTitle(QStringLiteral("Вход в программу"));
    plainTitleBar(this);
    m_user->setObjectName("user");
    m_user->setMinimumContentsLength(28);
    m_password->setObjectName("password");
    m_password->setEchoMode(QLineEdit::Password);

    QDialogButtonBox *buttons = dialogButtons(this, QStringLiteral("Вход"), QStringLiteral("Закрыть"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titled(QStringLiteral("Пользователь:"), m_user, this));
    layout->addWidget(titled(QStringLiteral("Пароль:"), m_password, this));
    layout->addWidget(buttons);
    // The dialog takes its size from its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    reload();
}

void TfmVhod::reload(qint64 id)
{
    m_user->clear();
    const Dataset users = m_dm.open(QStringLiteral("dbUsers"));
    const int name = users.requireIndex(u"USERNAME");
    const int kod = users.requireIndex(u"Kod");
    // Each item's data is the user's Kod, read back by findData and userKod.
    for (int row = 0; row < users.rowCount(); ++row)
        m_user->addItem(users.text(row, name), users.integer(row, kod));
    const int wanted = m_user->findData(id);
    // With an empty list the combo box keeps index -1, and userKod gives 0.
    m_user->setCurrentIndex(wanted >= 0 ? wanted : 0);
    m_password->clear();
    m_password->setFocus();
}

qint64 TfmVhod::userKod() const
{
    return m_user->currentIndex() >= 0 ? m_user->currentData().toLongLong() : 0;
}

void TfmVhod::accept()
{
    std::optional<QString> prava;
    // When runCommand reports failure the dialog stays open.
    if (!runCommand(this, [&] { prava = Login::check(m_dm.db(), userKod(), m_password->text()); }))
        return;
    // An empty result means a wrong password: the text is selected so typing replaces it.
    if (!prava) {
        Prompt::info(this, Login::wrongPasswordMessage());
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    m_rights = Rights::fromString(*prava);
    // From here on the change log names this user for every write.
    if (!runCommand(this, [&] { AuditLog::setUser(m_dm.db(), m_user->currentText()); }))
        return;
    QDialog::accept();
}
