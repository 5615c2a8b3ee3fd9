#pragma once

#include "catalogues/service_catalogue.h"
#include "core/ui/edit_dialog.h"

class Dataset;
class GroupChoice;
class MoneyBox;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTimeEdit;

// "Услуга": one service of the catalogue with its group, code, name,
// duration, cost price, price, the percent recommended for the employee and
// whether discounts and promotions leave it alone, and whether the online
// booking page offers it.
class TfmAddEditService : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditService(QWidget *parent = nullptr);

    // Fills the dialog; `groups` is the lookup of the catalogue's groups.
    void load(const Dataset &groups, const ServiceData &service);
    ServiceData service() const;

private:
    GroupChoice *m_group;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QTimeEdit *m_time;
    MoneyBox *m_cost;
    MoneyBox *m_price;
    QDoubleSpinBox *m_percent;
    QCheckBox *m_noDiscounts;
    QCheckBox *m_online;
};
