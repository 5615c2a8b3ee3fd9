/*
 * Builds the dialog that puts a master on shift for a day. load sets the two time boxes to the
 * salon's start and end hours from the program parameters, sets the date, and fills the master
 * list from dbLookupWork for that day. Later edits of the date refill the list once the text reads
 * as a valid date. putMasterOnShift checks both journal rights, loads the dialog for the journal's
 * day and, on acceptance, passes the chosen day, master and hours to MastersOnShift::add.
 */
#include "orders/ui/add_master_dialog.h"

#include "core/data_module.h"
#include "core/directories/program_params.h"
#include "core/rights.h"
#include "core/ui/date_box.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "orders/masters_on_shift.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

TfmAddMaster::TfmAddMaster(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Добавление мастера в смену"), parent)
    , m_dm(dm)
    , m_date(new DateBox(this))
    , m_begin(new QTimeEdit(this))
    , m_end(new QTimeEdit(this))
    , m_master(new QComboBox(this))
{
    setObjectName("fmAddMaster");
    findChild<QPushButton *>("ok")->setText(QStringLiteral("Добавить"));
    m_date->setObjectName("day");
    m_begin->setObjectName("begin");
    m_end->setObjectName("end");
    for (QTimeEdit *box : {m_begin, m_end})
        box->setDisplayFormat("HH:mm");
    m_master->setObjectName("master");
    m_master->setMinimumWidth(260);
    // Text changes arrive while a date is still half typed; the list is refilled only once the
    // text gives a valid date, so a partial entry keeps the previous masters listed.
    connect(m_date->edit(), &QLineEdit::textChanged, this, [this] {
        if (m_date->date().isValid())
            fillMasters();
    });
    auto *hours = new QHBoxLayout;
    hours->addWidget(new QLabel(QStringLiteral("C:"), this));
    hours->addWidget(m_begin);
    hours->addWidget(new QLabel(QStringLiteral("ПО:"), this));
    hours->addWidget(m_end);
    hours->addStretch();
    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Дата: "), m_date);
    fields->addRow(QStringLiteral("Время работы: "), hours);
    fields->addRow(QStringLiteral("Мастер: "), m_master);
}

void TfmAddMaster::load(const QDate &day)
{
    // The shift's hours start as the salon's own working hours; the user can narrow them before
    // adding.
    const ProgramParams params = ProgramParamsStore::read(m_dm.db());
    m_begin->setTime(params.TIMESTART);
    m_end->setTime(params.TIMEEND);
    m_date->setDate(day);
    // The list is filled here directly rather than left to the date box's text signal.
    fillMasters();
}

void TfmAddMaster::fillMasters()
{
    // Cleared first, so a failed query leaves an empty list rather than the masters of another
    // day.
    m_master->clear();
    runCommand(this, [&] {
        // The lookup covers the single day in the box; each item shows WORKNAME and carries the
        // master's ID as its data, which master() reads back.
        const Dataset masters = m_dm.open(QStringLiteral("dbLookupWork"), Period::day(day()));
        for (int r = 0; r < masters.rowCount(); ++r)
            m_master->addItem(masters.text(r, u"WORKNAME"), masters.integer(r, u"ID"));
    });
    // Nobody is chosen until the user picks one.
    m_master->setCurrentIndex(-1);
}

QDate TfmAddMaster::day() const { return m_date->date(); }
// With nobody chosen, currentData is an invalid QVariant and this returns 0.
qint64 TfmAddMaster::master() const { return m_master->currentData().toLongLong(); }
QTime TfmAddMaster::begin() const { return m_begin->time(); }
QTime TfmAddMaster::end() const { return m_end->time(); }

bool putMasterOnShift(QWidget *parent, TDM &dm, const MainRights &rights, const QDate &day)
{
    // The journal right and its add-master right are both needed; lacking either, no dialog opens
    // and false is returned.
    if (!requireRight(rights.ZurnalZakazovPrava && rights.ZurnalZakazovPravaAddMaster, parent))
        return false;
    TfmAddMaster dialog(dm, parent);
    dialog.load(day);
    // The save step reads the dialog's fields when it runs, so the day, master and hours used are
    // those showing when the user confirms.
    return dialog.run(
        [&] { MastersOnShift::add(dm.db(), dialog.day(), dialog.master(), dialog.begin(), dialog.end()); });
}
