/*
 * A dialog with one combo box listing the client's subscriptions, each item carrying the
 * subscription's kod as its data. choose() refills the list, preselects the last entry, runs the
 * dialog modally and returns the kod of the selected item, or nothing.
 */
#include "orders/ui/subscription_chooser.h"

#include "core/ui/dialog_frame.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmComboAbonement::TfmComboAbonement(QWidget *parent)
    : QDialog(parent)
    , m_list(new QComboBox(this))
{
    setObjectName("fmComboAbonement");
    setWindowTitle(QStringLiteral("Выберите абонемент"));
    plainTitleBar(this);
    m_list->setObjectName("subscriptions");
    m_list->setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(dialogButtons(this, QStringLiteral("ОК"), QStringLiteral("Отмена")));
}

std::optional<qint64> TfmComboAbonement::choose(const QList<UsableSubscription> &subscriptions)
{
    // Cleared first, so one dialog can be reused for several calls.
    m_list->clear();
    for (const UsableSubscription &s : subscriptions)
        m_list->addItem(QStringLiteral("№%1 %2 (осталось посещений: %3)").arg(s.abonementnomer).arg(s.abonementname).arg(s.freeCount),
                        s.kod);
    // Selects the last entry; with an empty list this is -1, and the check below then returns
    // nothing even if OK was pressed.
    m_list->setCurrentIndex(m_list->count() - 1);
    if (exec() != QDialog::Accepted || m_list->currentIndex() < 0)
        return std::nullopt;
    return m_list->currentData().toLongLong();
}
