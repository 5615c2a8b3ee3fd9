#include "core/ui/date_box.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace {

const QString Format = QStringLiteral("dd.MM.yyyy");

} // namespace

DateBox::DateBox(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_pick(new QToolButton(this))
{
    m_edit->setObjectName("date");
    m_edit->setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    m_edit->setMaxLength(10);
    m_pick->setObjectName("pick");
    m_pick->setText(QStringLiteral("…"));
    m_pick->setToolTip(QStringLiteral("Календарь"));
    m_pick->setPopupMode(QToolButton::InstantPopup);

    auto *menu = new QMenu(m_pick);
    auto *calendar = new QCalendarWidget(menu);
    calendar->setLocale(QLocale(QLocale::Russian));
    calendar->setGridVisible(true);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(calendar);
    menu->addAction(action);
    m_pick->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, calendar, [this, calendar] {
        calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, menu](const QDate &picked) {
        setDate(picked);
        menu->close();
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_pick);
    setFocusProxy(m_edit);
}

QDate DateBox::date() const
{
    return QDate::fromString(m_edit->text().trimmed(), Format);
}

void DateBox::setDate(const QDate &date)
{
    m_edit->setText(date.isValid() ? date.toString(Format) : QString());
}

bool DateBox::isEmpty() const
{
    return m_edit->text().trimmed().isEmpty();
}

bool DateBox::isValid() const
{
    return isEmpty() || date().isValid();
}
