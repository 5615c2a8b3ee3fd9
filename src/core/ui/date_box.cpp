#include "core/ui/date_box.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QWidgetAction>

namespace {

const QString Format = QStringLiteral("dd.MM.yyyy");
// Years before this are typing slips (0990 for 1990), not dates of the salon.
constexpr int FirstYear = 1900;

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
    // What was typed is shown back in the one usual form, so a slip shows at once.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        if (const QDate typed = date(); typed.isValid())
            setDate(typed);
    });
}

DateBox::~DateBox()
{
    // A box that has the focus loses it while the widget goes, and the edit
    // then reports its editing finished: by then this is no longer a DateBox.
    disconnect(m_edit, nullptr, this, nullptr);
}

QDate DateBox::parse(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    static const QRegularExpression packed(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4})$"));
    const QString trimmed = text.trimmed();
    for (const QRegularExpression *form : {&dotted, &packed}) {
        const QRegularExpressionMatch match = form->match(trimmed);
        if (!match.hasMatch())
            continue;
        const int year = match.captured(3).toInt();
        if (year < FirstYear)
            return {};
        return QDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    }
    return {};
}

QDate DateBox::date() const
{
    return parse(m_edit->text());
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
