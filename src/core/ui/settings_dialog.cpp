/*
 * Edits two settings records in one dialog: the salon's program parameters on the left and the
 * online booking page's on the right. load() reads both stores and keeps the whole parameter row
 * in m_loaded. params() starts from that copy, so fields that have no editor survive a save, while
 * onlineBooking() builds its record from the editors alone. accept() writes both records through a
 * single ProgramParamsStore::write call inside runCommand and closes the dialog only when that
 * call throws nothing.
 */
#include "core/ui/settings_dialog.h"

#include "core/db/database.h"
#include "core/ui/column_limit.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

// Each time editor shows hours and minutes only, and its object name is the stored field it edits.
QTimeEdit *timeEditor(const char *name, QWidget *parent)
{
    auto *edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    return edit;
}

} // namespace

// counter() and timeEditor() run while members are still being initialised; they need only the
// QDialog base, which is complete by then, to parent the new widgets.
TfmNastr::TfmNastr(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_timeStart(timeEditor("TIMESTART", this))
    , m_timeEnd(timeEditor("TIMEEND", this))
    , m_timeInd(timeEditor("TIMEIND", this))
    , m_clientNomer(counter("CLIENTNOMER"))
    , m_zakazNomer(counter("ZAKAZNOMER"))
    , m_abonementNomer(counter("ABONEMENTNOMER"))
    , m_salaryNomer(counter("SALARYNOMER"))
    , m_ko1(counter("KO1"))
    , m_ko2(counter("KO2"))
    , m_prNds(counter("PRNDS"))
    , m_hourOfDay(counter("HOUROFDAY"))
    , m_workNomer(counter("worknomer"))
    , m_umaterialNum(counter("umaterialnum"))
    , m_daysAhead(counter("DaysAhead"))
    , m_noticeHours(counter("NoticeHours"))
    , m_pageTitle(new QLineEdit(this))
    , m_pageIntro(new QPlainTextEdit(this))
    , m_bookingsPerAddress(counter("BookingsPerAddress"))
    , m_bookingsPerPhone(counter("BookingsPerPhone"))
    , m_requestsPerMinute(counter("RequestsPerMinute"))
{
    setObjectName("fmNastr");
    setWindowTitle(QStringLiteral("Настройки параметров"));
    plainTitleBar(this);
    // These narrow counter()'s 0 to int-max range: VAT is a percentage from 0 to 100, and the
    // working hours of a day run from 0 to 24.
    m_prNds->setRange(0, 100);
    m_hourOfDay->setRange(0, 24);

    auto *hours = new QGroupBox(QStringLiteral("Время работы:"), this);
    auto *hoursRow = new QHBoxLayout(hours);
    hoursRow->addWidget(new QLabel(QStringLiteral("C:"), hours));
    hoursRow->addWidget(m_timeStart, 1);
    hoursRow->addSpacing(12);
    hoursRow->addWidget(new QLabel(QStringLiteral("ПО:"), hours));
    hoursRow->addWidget(m_timeEnd, 1);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Временной интервал сетки:"), m_timeInd);
    form->addRow(QStringLiteral("Последний № клиента:"), m_clientNomer);
    form->addRow(QStringLiteral("Последний № заказа:"), m_zakazNomer);
    form->addRow(QStringLiteral("Последний № абонемента:"), m_abonementNomer);
    form->addRow(QStringLiteral("Последний № ЗП:"), m_salaryNomer);
    form->addRow(QStringLiteral("Последний № КО1:"), m_ko1);
    form->addRow(QStringLiteral("Последний № КО2:"), m_ko2);
    form->addRow(QStringLiteral("% НДС:"), m_prNds);
    form->addRow(QStringLiteral("Кол-во рабочих часов в день:"), m_hourOfDay);
    form->addRow(QStringLiteral("Последний № сотрудника:"), m_workNomer);
    form->addRow(QStringLiteral("Последний № накладной:"), m_umaterialNum);

    // The booking page's settings stand beside the salon's, so the dialog
    // keeps within a 600-pixel-high screen.
    auto *salon = new QVBoxLayout;
    salon->addWidget(hours);
    salon->addLayout(form);
    salon->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(salon);
    columns->addSpacing(8);
    // AlignTop keeps the booking group at the top of its column instead of letting it stretch to
    // the salon column's height.
    columns->addWidget(onlineBookingGroup(), 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(dialogButtons(this, QStringLiteral("Сохранить"), QStringLiteral("Закрыть")));
    // SetFixedSize fixes the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Makes a right-aligned spin box for a counter; any non-negative int is accepted until a caller
// narrows the range. The minimum width leaves room for large numbers.
QSpinBox *TfmNastr::counter(const char *name)
{
    auto *spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(0, std::numeric_limits<int>::max());
    spin->setAlignment(Qt::AlignRight);
    spin->setMinimumWidth(110);
    return spin;
}

QWidget *TfmNastr::onlineBookingGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Онлайн-запись"), this);
    group->setObjectName("onlineBooking");
    // The booking window is at least one day and at most a year ahead. The notice runs from 0 to
    // 168 hours, which is seven days of 24.
    m_daysAhead->setRange(1, 365);
    m_noticeHours->setRange(0, 168);
    // The abuse limits start at 1, so no limit can be set to zero.
    m_bookingsPerAddress->setRange(1, 100000);
    m_bookingsPerPhone->setRange(1, 100000);
    m_requestsPerMinute->setRange(1, 100000);
    m_pageTitle->setObjectName("Title");
    // The title box is handed to limitToColumn with the ONLINEPARAM table and its Title column.
    limitToColumn(m_pageTitle, QStringLiteral("ONLINEPARAM"), QStringLiteral("Title"));
    m_pageTitle->setPlaceholderText(QStringLiteral("Запись онлайн"));
    m_pageIntro->setObjectName("Intro");
    // Tab moves on to the next field instead of typing a tab into the text.
    m_pageIntro->setTabChangesFocus(true);
    // The text box is four text lines high plus 12 pixels; a line spacing of 16 gives 16*4+12 = 76
    // pixels.
    m_pageIntro->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    m_pageIntro->setPlaceholderText(QStringLiteral("Несколько слов о салоне над формой записи"));
    m_pageIntro->setMinimumWidth(280);

    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Запись вперёд, дней:"), m_daysAhead);
    fields->addRow(QStringLiteral("Не раньше чем через, ч:"), m_noticeHours);
    fields->addRow(QStringLiteral("Заголовок страницы:"), m_pageTitle);
    fields->addRow(QStringLiteral("Текст страницы:"), m_pageIntro);
    auto *limits = new QLabel(QStringLiteral("Ограничения против злоупотреблений:"), group);
    fields->addRow(limits);
    fields->addRow(QStringLiteral("Записей в день с одного адреса:"), m_bookingsPerAddress);
    fields->addRow(QStringLiteral("Записей в день на один телефон:"), m_bookingsPerPhone);
    fields->addRow(QStringLiteral("Запросов в минуту с одного адреса:"), m_requestsPerMinute);
    return group;
}

// The whole parameter row is kept in m_loaded, so that params() can return the fields the dialog
// does not edit. Calling params() before load() leaves those fields at their default-constructed
// values.
void TfmNastr::load()
{
    m_loaded = ProgramParamsStore::read(m_db);
    m_timeStart->setTime(m_loaded.TIMESTART);
    m_timeEnd->setTime(m_loaded.TIMEEND);
    m_timeInd->setTime(m_loaded.TIMEIND);
    // The cast narrows the stored value to the spin box's int. QSpinBox::setValue clamps to the
    // range, so a stored VAT of 120 would show, and be saved back, as 100.
    m_clientNomer->setValue(int(m_loaded.CLIENTNOMER));
    m_zakazNomer->setValue(int(m_loaded.ZAKAZNOMER));
    m_abonementNomer->setValue(int(m_loaded.ABONEMENTNOMER));
    m_salaryNomer->setValue(int(m_loaded.SALARYNOMER));
    m_ko1->setValue(int(m_loaded.KO1));
    m_ko2->setValue(int(m_loaded.KO2));
    m_prNds->setValue(int(m_loaded.PRNDS));
    m_hourOfDay->setValue(int(m_loaded.HOUROFDAY));
    m_workNomer->setValue(int(m_loaded.worknomer));
    m_umaterialNum->setValue(int(m_loaded.umaterialnum));
    // The booking settings come from their own store and are not kept, since onlineBooking()
    // rebuilds them entirely from the editors.
    const OnlineBookingSettings online = OnlineBookingSettingsStore::read(m_db);
    m_daysAhead->setValue(online.daysAhead);
    m_noticeHours->setValue(online.noticeHours);
    m_pageTitle->setText(online.title);
    m_pageIntro->setPlainText(online.intro);
    m_bookingsPerAddress->setValue(online.bookingsPerAddress);
    m_bookingsPerPhone->setValue(online.bookingsPerPhone);
    m_requestsPerMinute->setValue(online.requestsPerMinute);
    m_timeStart->setFocus();
}

ProgramParams TfmNastr::params() const
{
    // The copy from m_loaded carries over every field not overwritten below, such as LENGTHKOD.
    ProgramParams p = m_loaded;
    p.TIMESTART = m_timeStart->time();
    p.TIMEEND = m_timeEnd->time();
    p.TIMEIND = m_timeInd->time();
    p.CLIENTNOMER = m_clientNomer->value();
    p.ZAKAZNOMER = m_zakazNomer->value();
    p.ABONEMENTNOMER = m_abonementNomer->value();
    p.SALARYNOMER = m_salaryNomer->value();
    p.KO1 = m_ko1->value();
    p.KO2 = m_ko2->value();
    p.PRNDS = m_prNds->value();
    p.HOUROFDAY = m_hourOfDay->value();
    p.worknomer = m_workNomer->value();
    p.umaterialnum = m_umaterialNum->value();
    return p;
}

OnlineBookingSettings TfmNastr::onlineBooking() const
{
    OnlineBookingSettings s;
    s.daysAhead = m_daysAhead->value();
    s.noticeHours = m_noticeHours->value();
    // Trimming turns a title or text made only of spaces into an empty string.
    s.title = m_pageTitle->text().trimmed();
    s.intro = m_pageIntro->toPlainText().trimmed();
    s.bookingsPerAddress = m_bookingsPerAddress->value();
    s.bookingsPerPhone = m_bookingsPerPhone->value();
    s.requestsPerMinute = m_requestsPerMinute->value();
    return s;
}

void TfmNastr::accept()
{
    // If the write throws, runCommand shows the reason and returns false. The dialog then stays
    // open with everything the user typed, and nothing is closed or reset.
    if (runCommand(this, [this] { ProgramParamsStore::write(m_db, params(), onlineBooking()); }))
        QDialog::accept();
}
