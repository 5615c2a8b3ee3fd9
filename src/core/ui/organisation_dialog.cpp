/*
 * Builds the organisation details dialog as two columns of line edits, one per SMAIN column, and
 * keeps them in m_fields keyed by that column. load fills every edit from
 * OrganisationDetails::read, and values collects them back. accept saves them under the Prava
 * right and closes only when the save went through runCommand with true.
 */
#include "core/ui/organisation_dialog.h"

#include "core/db/database.h"
#include "core/ui/column_limit.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The column is also the edit's object name and its key in m_fields.
struct Field {
    const char *column;
    const char *caption;
};

// Left: who the salon is; right: the bank and the people who sign.
const Field identity[] = {
    {"NAME", "Краткое наименование:"}, {"ADRESS", "Юридический адрес:"}, {"TEL", "Тел.:"},
    {"FULLNAME", "Полное наименование:"}, {"ADRESF", "Фактический адрес:"}, {"INN", "ИНН/КПП:"},
    {"OKNX", "ОКНОХ:"}, {"OKPO", "ОКПО:"}, {"FAKS", "Факс:"}, {"EMAIL", "E-mail:"},
};
const Field bank[] = {{"CHET", "Рас. счет:"}, {"BANK", "Банк:"}, {"KORCHET", "Кор. счет:"}, {"BIK", "БИК:"}};
const Field people[] = {{"DIRECTOR", "Директор:"}, {"BYX", "Гл бухгалтер:"}, {"CONTACT", "Контакт:"}, {"PRIM", "Примечание:"}};

} // namespace

TfmSpravkaOsnova::TfmSpravkaOsnova(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName("fmSpravkaOsnova");
    setWindowTitle(QStringLiteral("Справочник основных сведений"));
    plainTitleBar(this);

    // A generic lambda, so the same code takes each of the three arrays despite their different
    // sizes.
    auto addFields = [this](QFormLayout *form, const auto &fields) {
        for (const Field &f : fields) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(f.column);
            limitToColumn(edit, QStringLiteral("SMAIN"), f.column);
            edit->setMinimumWidth(260);
            form->addRow(QString::fromUtf8(f.caption), edit);
            // Keyed by column, so load, values and the focus on NAME all find an edit by its
            // column name.
            m_fields.insert(f.column, edit);
        }
    };
    auto *left = new QFormLayout;
    // Left column: the identity fields; right column: the bank group above the signatories.
    addFields(left, identity);

    auto *bankGroup = new QGroupBox(QStringLiteral("Банковские данные:"), this);
    auto *bankForm = new QFormLayout(bankGroup);
    addFields(bankForm, bank);
    auto *peopleForm = new QFormLayout;
    addFields(peopleForm, people);
    auto *right = new QVBoxLayout;
    right->addWidget(bankGroup);
    right->addLayout(peopleForm);
    right->addStretch();

    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Закрыть")));
}

void TfmSpravkaOsnova::load()
{
    const OrganisationDetails::Values stored = OrganisationDetails::read(m_db);
    // Every edit is overwritten, so loading again discards anything typed and not saved.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(stored.value(it.key()));
    // NAME is always present, since it is in the identity table.
    m_fields.value("NAME")->setFocus();
}

OrganisationDetails::Values TfmSpravkaOsnova::values() const
{
    OrganisationDetails::Values values;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    return values;
}

void TfmSpravkaOsnova::accept()
{
    // Without the right this returns before saving and leaves the dialog open with the typed
    // values.
    if (!requireRight(Prava, this))
        return;
    // Closes only when runCommand returns true; otherwise the values stay for another try.
    if (runCommand(this, [this] { OrganisationDetails::save(m_db, values()); }))
        QDialog::accept();
}
