/*
 * Lists the production calendar of the year chosen in a combo box on top. Month rows are added,
 * edited and removed through TfmAddEditCalendar and saved through ProductionCalendar. Changing the
 * year box rereads dbCalendar filtered by syear. After a save, showAt switches to the saved year
 * and puts the cursor on the saved row by its Kod.
 */
#include "catalogues/ui/production_calendar_window.h"

#include "catalogues/production_calendar.h"
#include "catalogues/ui/production_calendar_dialog.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_model.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

TfmSpravkaCalendar::TfmSpravkaCalendar(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_year(new QComboBox)
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_dialog(new TfmAddEditCalendar(this))
{
    reloadOnChangesOf(dm.db(), {"SCALENDAR"});
    setObjectName("fmSpravkaCalendar");
    setWindowTitle(QStringLiteral("Производственный календарь"));

    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Год:"), top));
    row->addWidget(m_year);
    row->addStretch();
    m_year->setObjectName("year");
    offerCalendarYears(*m_year);
    // The year the salon is living in, rather than the year the list of
    // years began with: a calendar opened on an empty past year helps no one.
    const int thisYear = m_year->findData(QDate::currentDate().year());
    // When the current year is not among those offered, findData gives -1 and the last offered
    // year is used.
    m_year->setCurrentIndex(thisYear >= 0 ? thisYear : m_year->count() - 1);
    setTopPanel(top);
    WindowMemory::keepFilter(m_year);
    // Every change of the year, whether by the user or by showAt, rereads the rows of the new
    // year.
    connect(m_year, &QComboBox::currentIndexChanged, this, [this] { runCommand(this, [this] { reload(); }); });

    m_rows->setColumns({{"SYEAR", QStringLiteral("Год")},
                        {"SMonthS", QStringLiteral("Месяц")},
                        {"SDAY", QStringLiteral("Кол. часов")}});
    m_grid->setObjectName("grid");
    // Kod identifies each row, so that findKey in showAt can find the saved month again after a
    // reload.
    m_grid->setKeyField(QStringLiteral("Kod"));
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaCalendar::edit);
    setView(m_grid);
    withoutPrint();
}

int TfmSpravkaCalendar::year() const
{
    return m_year->currentData().toInt();
}

qint64 TfmSpravkaCalendar::currentKod() const
{
    const int row = m_grid->currentRow();
    // 0 stands for no row; editRow and removeRow treat it as nothing to do.
    return row < 0 ? 0 : m_rows->value(row, u"Kod").toLongLong();
}

void TfmSpravkaCalendar::reload()
{
    m_rows->setDataset(m_dm.open(QStringLiteral("dbCalendar"), {{"syear", year()}}));
}

void TfmSpravkaCalendar::showAt(int year, qint64 kod)
{
    // Changing the year box reads its rows; the same year is read here.
    if (const int index = m_year->findData(year); index >= 0 && index != m_year->currentIndex())
        m_year->setCurrentIndex(index);
    else
        reload();
    // When kod is not in the listed year, findKey gives -1 and the cursor is left alone.
    if (const int row = m_grid->findKey(kod); row >= 0)
        m_grid->setCurrentRow(row);
}

void TfmSpravkaCalendar::addRow()
{
    // A new row starts on the listed year, January and zero hours.
    m_dialog->load(year(), 1, 0);
    // A month the year already has gets the new hours in its own row.
    qint64 kod = 0;
    if (!m_dialog->run([&] { kod = ProductionCalendar::setMonth(m_dm.db(), m_dialog->year(), m_dialog->month(), m_dialog->hours()); }))
        return;
    // The year shown is the one from the dialog rather than the listed one, so a month saved into
    // another year is followed there.
    runCommand(this, [&] { showAt(m_dialog->year(), kod); });
}

void TfmSpravkaCalendar::editRow()
{
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    const Dataset &rows = m_rows->dataset();
    const int row = m_grid->currentRow();
    // The dialog is filled from the current row's stored year, month and hours, not from the year
    // box.
    m_dialog->load(int(rows.integer(row, u"SYEAR")), int(rows.integer(row, u"SMONTH")), int(rows.integer(row, u"SDAY")));
    // Moved onto a month that has its own row, the edited row replaces it.
    if (!m_dialog->run([&] { ProductionCalendar::edit(m_dm.db(), kod, m_dialog->year(), m_dialog->month(), m_dialog->hours()); }))
        return;
    runCommand(this, [&] { showAt(m_dialog->year(), kod); });
}

void TfmSpravkaCalendar::removeRow()
{
    const qint64 kod = currentKod();
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    // The delete runs under its own runCommand, and the list is reread only when the delete
    // succeeded.
    if (!runCommand(this, [&] { ProductionCalendar::remove(m_dm.db(), kod); }))
        return;
    runCommand(this, [&] { reload(); });
}

TfmMDICalendar::TfmMDICalendar(TfmSpravkaCalendar &fmSpravkaCalendar)
    : TfmSpravkaCalendar(fmSpravkaCalendar.dm())
{
    setObjectName("fmMDICalendar");
    wrap(&fmSpravkaCalendar);
}
