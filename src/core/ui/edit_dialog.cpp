/*
 * A dialog with a body widget above "Сохранить" and "Закрыть". run() keeps the caller's save only
 * for the length of one exec. accept() first refuses the first reachable date box that holds no
 * valid date, then runs the save through runCommand, and closes only if both pass.
 */
#include "core/ui/edit_dialog.h"

#include "core/ui/date_box.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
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
    // The form is made on first use, so a dialog that lays out body() itself never gets this
    // layout installed.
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
    // The save is cleared so that a later accept outside run() only checks the dates.
    m_save = nullptr;
    return saved;
}

QString EditDialog::caption(const DateBox *box) const
{
    QString caption = box->caption();
    if (caption.isEmpty() && m_form)
        if (const auto *label = qobject_cast<QLabel *>(m_form->labelForField(const_cast<DateBox *>(box))))
            caption = label->text();
    // For example, "&Дата рождения:" comes out as "Дата рождения": the mnemonic mark goes, then
    // any trailing colons, then the spaces.
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

bool EditDialog::datesAreDates()
{
    // A date box the user cannot reach (a dismissal date while "Уволен:" is
    // off) is not asked about.
    for (DateBox *box : findChildren<DateBox *>()) {
        // Valid boxes are skipped; only the first bad box found is reported, and the loop stops
        // there.
        if (box->isValid() || !box->isEnabledTo(this) || !box->isVisibleTo(this))
            continue;
        Prompt::error(this, QStringLiteral("Поле «%1»: неверная дата «%2».\nВведите дату в виде 05.03.1990 или 05031990.")
                                .arg(caption(box), box->edit()->text().trimmed()));
        box->setFocus();
        // Selecting the text lets the user's next keystroke replace it.
        box->edit()->selectAll();
        return false;
    }
    return true;
}

void EditDialog::accept()
{
    if (!datesAreDates())
        return;
    if (m_save && !runCommand(this, m_save))
        return;
    QDialog::accept();
}
