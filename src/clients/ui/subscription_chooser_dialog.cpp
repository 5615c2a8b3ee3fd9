#include "clients/ui/subscription_chooser_dialog.h"

#include "core/data_module.h"
#include "core/ui/dialog_frame.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmComboAbonement::TfmComboAbonement(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_list(new QComboBox(this))
{
    setObjectName("fmComboAbonement");
    setWindowTitle(QStringLiteral("Выберите абонемент"));
    plainTitleBar(this);
    m_list->setObjectName("subscription");
    m_list->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(dialogButtons(this, QStringLiteral("ОК"), QStringLiteral("Отмена")));
}

std::optional<qint64> TfmComboAbonement::choose(qint64 kod_client, const QDate &dt)
{
    m_list->clear();
    const Dataset held = m_dm.open(QStringLiteral("dbAbonementCount"), {{"dt", dt}, {"kod_sclient", kod_client}});
    for (int row = 0; row < held.rowCount(); ++row)
        if (held.integer(row, u"FreeCount") > 0)
            m_list->addItem(held.text(row, u"AbonementName"), held.integer(row, u"kod"));
    if (m_list->count() == 0)
        return std::nullopt;
    m_list->setCurrentIndex(m_list->count() - 1);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_list->currentData().toLongLong();
}
