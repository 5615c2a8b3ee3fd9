/*
 * Edits one service: load copies a ServiceData and the group lookup into the widgets, and
 * service() builds a fresh ServiceData back from them. A caller therefore loads, runs the dialog
 * and reads service() in its save callback. Durations travel as seconds since midnight and are
 * shown as an HH:mm time.
 */
#include "catalogues/ui/service_dialog.h"

#include "core/ui/column_limit.h"
#include "core/ui/group_choice.h"
#include "core/ui/money_box.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>

TfmAddEditService::TfmAddEditService(QWidget *parent)
    : EditDialog(QStringLiteral("Услуга"), parent)
    , m_group(new GroupChoice(this))
    , m_code(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_time(new QTimeEdit(this))
    , m_cost(new MoneyBox(this))
    , m_price(new MoneyBox(this))
    , m_percent(new QDoubleSpinBox(this))
    , m_noDiscounts(new QCheckBox(this))
    , m_online(new QCheckBox(this))
{
    setObjectName("fmAddEditService");
    m_group->setObjectName("group");
    m_code->setObjectName("code");
    limitToColumn(m_code, QStringLiteral("SSERVICE"), QStringLiteral("SERVICECODE"));
    m_name->setObjectName("name");
    limitToColumn(m_name, QStringLiteral("SSERVICE"), QStringLiteral("SERVICENAME"));
    m_name->setMinimumWidth(360);
    m_time->setObjectName("time");
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_cost->setObjectName("cost");
    m_price->setObjectName("price");
    m_percent->setObjectName("percent");
    // The Russian locale makes the box show and accept a comma as the decimal separator; values
    // stay within 0 to 100 with two decimals, e.g. 12,50.
    m_percent->setLocale(QLocale(QLocale::Russian));
    m_percent->setRange(0, 100);
    m_percent->setDecimals(2);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_noDiscounts->setObjectName("noDiscounts");
    m_online->setObjectName("online");

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Группа:"), m_group);
    fields->addRow(QStringLiteral("Код:"), m_code);
    fields->addRow(QStringLiteral("Название:"), m_name);
    fields->addRow(QStringLiteral("Продолжительность:"), m_time);
    fields->addRow(QStringLiteral("Себестоимость:"), m_cost);
    fields->addRow(QStringLiteral("Цена:"), m_price);
    fields->addRow(QStringLiteral("Рекомендованный % сотруднику:"), m_percent);
    fields->addRow(QStringLiteral("Скидки и акции не распространяются:"), m_noDiscounts);
    fields->addRow(QStringLiteral("Онлайн-запись:"), m_online);
}

void TfmAddEditService::load(const Dataset &groups, const ServiceData &s)
{
    // The group lookup is refilled on every load, so groups added since the last opening are
    // offered.
    m_group->setGroups(groups, QStringLiteral("servicename"));
    m_group->setKodTop(s.KOD_TOP);
    m_code->setText(s.SERVICECODE);
    m_name->setText(s.SERVICENAME);
    // Seconds become a time of day: 5400 shows as 01:30.
    m_time->setTime(QTime(0, 0).addSecs(int(s.SERVICETIME)));
    m_cost->setMoney(s.SERVICESUMMA);
    m_price->setMoney(s.SERVICEPRICE);
    m_percent->setValue(s.SERVICEPRSALARY);
    // The box maps straight to SERVICECANDISCOUNT, so checked means the service is excluded from
    // discounts and promotions, as its caption says.
    m_noDiscounts->setChecked(s.SERVICECANDISCOUNT);
    m_online->setChecked(s.ONLINE);
    // Focus is set after every field is filled, so the dialog opens on the name.
    m_name->setFocus();
}

ServiceData TfmAddEditService::service() const
{
    ServiceData s;
    s.KOD_TOP = m_group->kod_top();
    s.SERVICECODE = m_code->text();
    s.SERVICENAME = m_name->text();
    // The inverse of load: 01:30 gives back 5400.
    s.SERVICETIME = QTime(0, 0).secsTo(m_time->time());
    s.SERVICESUMMA = m_cost->money();
    s.SERVICEPRICE = m_price->money();
    s.SERVICEPRSALARY = m_percent->value();
    s.SERVICECANDISCOUNT = m_noDiscounts->isChecked();
    s.ONLINE = m_online->isChecked();
    return s;
}
