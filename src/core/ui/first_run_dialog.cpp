/*
 * Asks for the first administrator's name and password, with the password typed twice. accept()
 * closes the dialog only when the trimmed name is not empty and both password fields match; an
 * empty password is not refused. Callers read adminName() and password() after exec.
 */
#include "core/ui/first_run_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/prompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstRunDialog::FirstRunDialog(QWidget *parent)
    : QDialog(parent)
    , m_name(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_repeat(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Новая база данных"));
    m_name->setObjectName("adminName");
    limitToColumn(m_name, QStringLiteral("SUSER"), QStringLiteral("LOGIN"));
    m_password->setObjectName("password");
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat->setObjectName("passwordRepeat");
    m_repeat->setEchoMode(QLineEdit::Password);

    auto *intro = new QLabel(QStringLiteral("База данных салона ещё не создана.\n"
                                            "Укажите имя и пароль администратора программы."), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Администратор:"), m_name);
    form->addRow(QStringLiteral("Пароль:"), m_password);
    form->addRow(QStringLiteral("Повторите пароль:"), m_repeat);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Создать"), QDialogButtonBox::AcceptRole)->setObjectName("create");
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &FirstRunDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FirstRunDialog::reject);
    tabInReadingOrder(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The name starts filled in and selected, so the user can keep it or type over it.
    m_name->setText(QStringLiteral("Администратор"));
    m_name->selectAll();
}

// The name is trimmed, so a name of spaces counts as empty in accept().
QString FirstRunDialog::adminName() const { return m_name->text().trimmed(); }
// The password is returned exactly as typed, spaces included.
QString FirstRunDialog::password() const { return m_password->text(); }

void FirstRunDialog::accept()
{
    if (adminName().isEmpty()) {
        Prompt::info(this, QStringLiteral("Введите имя администратора."));
        m_name->setFocus();
        return;
    }
    if (m_password->text() != m_repeat->text()) {
        Prompt::info(this, QStringLiteral("Пароли не совпадают. Введите пароль ещё раз."));
        // Only the repeat field is cleared; the first password stays, so the user retypes just the
        // confirmation.
        m_repeat->clear();
        m_repeat->setFocus();
        return;
    }
    QDialog::accept();
}
