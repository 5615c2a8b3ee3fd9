#include "staff/ui/work_time_dialog.h"

#include "core/ui/dialog_frame.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QTimeEdit>
#include <QVBoxLayout>

TfmAddEditGraficRab::TfmAddEditGraficRab(QWidget *parent)
    : QDialog(parent)
    , m_start(new QTimeEdit(this))
    , m_end(new QTimeEdit(this))
{
    setObjectName("fmAddEditGraficRab");
    setWindowTitle(QStringLiteral("Время работы:"));
    plainTitleBar(this);
    m_start->setObjectName("edStartTime");
    m_end->setObjectName("edEndTime");
    for (QTimeEdit *edit : {m_start, m_end})
        edit->setDisplayFormat("HH:mm");
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("C:"), m_start);
    fields->addRow(QStringLiteral("ПО:"), m_end);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Закрыть")));
}

bool TfmAddEditGraficRab::ask(const QTime &timestart, const QTime &timeend)
{
    m_start->setTime(timestart);
    m_end->setTime(timeend);
    m_start->setFocus();
    return exec() == QDialog::Accepted;
}

QTime TfmAddEditGraficRab::timestart() const { return m_start->time(); }
QTime TfmAddEditGraficRab::timeend() const { return m_end->time(); }
