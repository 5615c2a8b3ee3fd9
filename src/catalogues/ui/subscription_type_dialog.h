#pragma once

#include "catalogues/subscription_types.h"
#include "core/ui/edit_dialog.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class SubscriptionLinesModel;
class TfmSpravkaUslug;

// "Абонемент": the name of a subscription type, its number of visits and
// its services, picked from the service catalogue and copied with their
// names, durations, costs, prices and percents. The price of a line may be
// lowered or raised; it is saved as the price of one visit.
class TfmAddEditAbonement : public EditDialog
{
    Q_OBJECT
public:
    // `fmSpravkaUslug` is the catalogue's chooser of services.
    TfmAddEditAbonement(TfmSpravkaUslug &fmSpravkaUslug, QWidget *parent = nullptr);

    void load(const SubscriptionTypeData &type);
    SubscriptionTypeData type() const;

    QTableView *grid() const { return m_grid; }
    SubscriptionLinesModel *lines() const { return m_lines; }

public Q_SLOTS:
    // "Сохранить", with the cell still being edited taken as typed.
    void accept() override;
    // "Добавить": the services checked in the catalogue, each as a new line.
    void addServices();
    // "Удалить": the current line, once the user agrees.
    void removeService();

private:
    void showTotals();

    TfmSpravkaUslug &m_fmSpravkaUslug;
    QLineEdit *m_name;
    QSpinBox *m_count;
    SubscriptionLinesModel *m_lines;
    QTableView *m_grid;
    QLabel *m_totals;
};
