#pragma once

#include "core/ui/edit_dialog.h"

class QDoubleSpinBox;
class QLineEdit;

// "Дисконтная карта": the name of a card type and its discount percent.
class TfmAddEditDiscountCard : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditDiscountCard(QWidget *parent = nullptr);

    void load(const QString &KARTANAME, double KARTAPR);
    QString name() const;
    double percent() const;

private:
    QLineEdit *m_name;
    QDoubleSpinBox *m_percent;
};
