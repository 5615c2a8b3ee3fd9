#pragma once

#include "catalogues/promotions.h"
#include "core/money.h"
#include "core/ui/edit_dialog.h"

class DateBox;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QTableWidget;
class QTimeEdit;
class TfmSpravkaUslug;

// A service of the promotion being edited, as the dialog lists it.
struct PromotionService {
    qint64 kod_sservice = 0;
    QString Name;
    Money price;
};

// "Акция": the name, the days, the hours of each day, the percent and the
// services of one promotion. Services come from the service catalogue's
// chooser: every checked service, or the current one when none is checked.
// A promotion without hours lasts the whole of each of its days.
class TfmAddEditAction : public EditDialog
{
    Q_OBJECT
public:
    TfmAddEditAction(TfmSpravkaUslug &services, QWidget *parent = nullptr);

    void load(const PromotionData &promotion, const QList<PromotionService> &services);
    // What the fields hold; the hours run from 0 to 86400 when not limited.
    PromotionData promotion() const;
    const QList<PromotionService> &services() const { return m_services; }

    QTableWidget *grid() const { return m_grid; }

public Q_SLOTS:
    // "Добавить" beside the services.
    void addServices();
    // "Удалить" beside the services, after a question.
    void removeService();

private:
    void fillGrid();

    TfmSpravkaUslug &m_chooser;
    QLineEdit *m_name;
    DateBox *m_from;
    DateBox *m_to;
    QCheckBox *m_hours;
    QTimeEdit *m_start;
    QTimeEdit *m_end;
    QDoubleSpinBox *m_percent;
    QTableWidget *m_grid;
    QList<PromotionService> m_services;
};
