/*
 * Builds the directory choice: two radio buttons, each enabled only while its chooser is set,
 * above the shared OK and Cancel buttons. On OK the checked directory's chooser runs with this
 * dialog as parent, and a key it returns goes into kod_sclient or kod_swork, with the other set to
 * 0.
 */
#include "core/ui/directory_chooser.h"

#include "core/ui/dialog_frame.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfmViborSpravka::TfmViborSpravka(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("fmViborSpravka");
    setWindowTitle(QStringLiteral("Выбрать справочник"));
    plainTitleBar(this);
    auto *group = new QGroupBox(QStringLiteral("Выбрать из справочника"), this);
    m_clients = new QRadioButton(QStringLiteral("Справочник клиентов"), group);
    m_clients->setObjectName("clients");
    m_employees = new QRadioButton(QStringLiteral("Справочник сотрудников"), group);
    m_employees->setObjectName("employees");
    auto *choices = new QVBoxLayout(group);
    choices->addWidget(m_clients);
    choices->addWidget(m_employees);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    // The buttons must exist before updateChoices below, because it finds the OK button by its
    // name "ok".
    layout->addWidget(dialogButtons(this, QStringLiteral("Ок"), QStringLiteral("Отмена")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    updateChoices();
}

void TfmViborSpravka::setClientChooser(Chooser clients)
{
    m_chooseClient = std::move(clients);
    updateChoices();
}

void TfmViborSpravka::setEmployeeChooser(Chooser employees)
{
    m_chooseWorker = std::move(employees);
    updateChoices();
}

void TfmViborSpravka::updateChoices()
{
    m_clients->setEnabled(bool(m_chooseClient));
    m_employees->setEnabled(bool(m_chooseWorker));
    // Clients win when both choosers are set; with neither, nothing is checked and OK stays
    // disabled.
    if (m_chooseClient)
        m_clients->setChecked(true);
    else if (m_chooseWorker)
        m_employees->setChecked(true);
    findChild<QPushButton *>("ok")->setEnabled(m_chooseClient || m_chooseWorker);
}

void TfmViborSpravka::accept()
{
    if (m_clients->isChecked() && m_chooseClient) {
        if (const std::optional<qint64> kod = m_chooseClient(this)) {
            kod_swork = 0;
            kod_sclient = *kod;
        }
    } else if (m_employees->isChecked() && m_chooseWorker) {
        if (const std::optional<qint64> kod = m_chooseWorker(this)) {
            kod_sclient = 0;
            kod_swork = *kod;
        }
    }
    // The dialog is accepted even when the directory was cancelled, so both keys then stay as they
    // were.
    QDialog::accept();
}
