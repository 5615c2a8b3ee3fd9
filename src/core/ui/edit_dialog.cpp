#include "core/ui/edit_dialog.h"

#include "core/ui/dialog_frame.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

EditDialog::EditDialog(const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_body(new QWidget(this))
{
    setWindowTitle(caption);
    plainTitleBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_body, 1);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Закрыть")));
}

QFormLayout *EditDialog::form()
{
    if (!m_form) {
        m_form = new QFormLayout(m_body);
        m_form->setContentsMargins(0, 0, 0, 0);
        m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    }
    return m_form;
}

bool EditDialog::run(const std::function<void()> &save)
{
    m_save = save;
    const bool saved = exec() == QDialog::Accepted;
    m_save = nullptr;
    return saved;
}

void EditDialog::accept()
{
    if (m_save && !runCommand(this, m_save))
        return;
    QDialog::accept();
}
