/*
 * A journal window over the "dbAuditLog" dataset. The base class's period, together with the user,
 * table and record filters, goes into params(), and changing any filter reloads the rows. Whenever
 * the current row changes or the rows reload, the box under the grid is refilled: the entry's
 * record is read again through AuditLog and each of its changes is formatted as one line. Rows
 * reload on a write to any table in the schema, since every write adds to the log.
 */
#include "core/ui/audit_log_window.h"

#include "core/datasets/audit_datasets.h"
#include "core/db/audit_log.h"
#include "core/db/schema.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "core/ui/window_memory.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

TfmZurnalIzmeneniy::TfmZurnalIzmeneniy(TDM &dm, QWidget *parent)
    : JournalWindow(dm, Dates::Period, parent)
    , m_user(new QComboBox(this))
    , m_table(new QComboBox(this))
    , m_record(new QLineEdit(this))
    , m_details(new QPlainTextEdit(this))
{
    setObjectName("fmZurnalIzmeneniy");
    setWindowTitle(QStringLiteral("Журнал изменений"));

    m_user->setObjectName("user");
    m_user->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fillUsers();
    m_table->setObjectName("table");
    m_table->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The empty item data means no filter: params() skips empty values, so «Все таблицы» adds no
    // tablename parameter.
    m_table->addItem(QStringLiteral("Все таблицы"), QString());
    // The log's own table is not offered. Each item shows the caption from AuditLog::tableCaption
    // and keeps the raw table name as its data, which is what the parameter needs.
    for (const TableDef &t : Schema::tables())
        if (t.name != QLatin1String("AUDITLOG"))
            m_table->addItem(AuditLog::tableCaption(t.name), t.name);
    m_record->setObjectName("record");
    m_record->setPlaceholderText(QStringLiteral("Код записи"));
    // Only whole numbers from 0 to the largest int can be typed, so toLongLong in params() gets a
    // non-negative number; an empty box means any record.
    m_record->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_record));
    m_record->setMaximumWidth(110);
    addToBar(m_user);
    addToBar(m_table);
    addToBar(m_record);
    // Choosing in either combo box reloads at once; the record box reloads only when Enter is
    // pressed.
    connect(m_user, &QComboBox::activated, this, &TfmZurnalIzmeneniy::refresh);
    connect(m_table, &QComboBox::activated, this, &TfmZurnalIzmeneniy::refresh);
    connect(m_record, &QLineEdit::returnPressed, this, &TfmZurnalIzmeneniy::refresh);
    WindowMemory::keepFilter(m_record);

    m_details->setObjectName("details");
    m_details->setReadOnly(true);
    m_details->setPlaceholderText(QStringLiteral("Изменения выбранной записи журнала"));
    // The box is never taller than seven lines of the window's font.
    m_details->setMaximumHeight(fontMetrics().lineSpacing() * 7);
    addUnderGrid(m_details);

    const QDate today = QDate::currentDate();
    // Opens on the last seven days, today included: on the 10th the period runs from the 4th to
    // the 10th.
    setPeriod(today.addDays(-6), today);
    setColumns({{"moment", QStringLiteral("Время")},
                {"username", QStringLiteral("Пользователь")},
                {"workstation", QStringLiteral("Рабочее место")},
                {"calcTable", QStringLiteral("Таблица")},
                {"recordkod", QStringLiteral("Код записи")},
                {"calcAction", QStringLiteral("Действие")},
                {"calcChanges", QStringLiteral("Изменения")}});
    // "kod" identifies an entry; showDetails uses it to pick the current entry out of its record's
    // log.
    setKeyField("kod");
    // The changes take the width left: a long line is cut in the grid and
    // read whole under it.
    grid()->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    // The log grows with every write anywhere in the salon.
    QStringList all;
    for (const TableDef &t : Schema::tables())
        all << t.name;
    // Every table is watched, the log's own included.
    reloadOnChangesOf(all);
    // Nothing to print: the log leaves the program through the command line.
    commands()->hide("print");
    // Both a new current row and a model reset go to showDetails, so after a reload the box is
    // refilled or cleared instead of showing a row that is gone.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfmZurnalIzmeneniy::showDetails);
    connect(rows(), &QAbstractItemModel::modelReset, this, &TfmZurnalIzmeneniy::showDetails);
}

QString TfmZurnalIzmeneniy::datasetName() const
{
    return QStringLiteral("dbAuditLog");
}

DatasetParams TfmZurnalIzmeneniy::params() const
{
    // The period is always passed; the other parameters only when a filter is set.
    DatasetParams p{{"dtstart", from()}, {"dtend", to()}};
    if (const QString user = m_user->currentData().toString(); !user.isEmpty())
        p.set("username", user);
    if (const QString table = m_table->currentData().toString(); !table.isEmpty())
        p.set("tablename", table);
    if (const QString record = m_record->text().trimmed(); !record.isEmpty())
        p.set("recordkod", record.toLongLong());
    return p;
}

// Has nothing to do, since the print command is hidden in the constructor.
void TfmZurnalIzmeneniy::printJournal() {}

void TfmZurnalIzmeneniy::fillUsers()
{
    m_user->addItem(QStringLiteral("Все пользователи"), QString());
    // The list of users is read only once, when the window is made; a user who writes for the
    // first time later is not offered until a new window opens.
    for (const QString &name : AuditLog::users(dm().db()))
        m_user->addItem(name, name);
}

QString TfmZurnalIzmeneniy::details() const
{
    return m_details->toPlainText();
}

void TfmZurnalIzmeneniy::showDetails()
{
    const int row = grid()->currentRow();
    // No current row, as after a reload that returned no rows, leaves the box empty.
    if (row < 0) {
        m_details->clear();
        return;
    }
    // Read again with its values whole: the grid's line is one line.
    AuditLog::Filter filter;
    // The read is narrowed to the entry's table and record, and the exact entry is then matched by
    // kod among all the entries of that record.
    filter.table = rows()->value(row, u"tablename").toString();
    filter.key = rows()->value(row, u"recordkod").toLongLong();
    const qint64 kod = rows()->value(row, u"kod").toLongLong();
    QStringList lines;
    for (const AuditLog::Entry &e : AuditLog::read(dm().db(), filter))
        if (e.kod == kod)
            for (const AuditLog::Change &c : e.changes)
                lines << AuditLog::changeLine(e.table, c);
    m_details->setPlainText(lines.join(QLatin1Char('\n')));
}

void registerAuditLogWindow(TfmMain &main)
{
    main.setWindowFactory(MenuCommand::ZurnalIzmeneniy,
                          {[](TfmMain &m) -> QWidget * { return new TfmZurnalIzmeneniy(m.dm()); }, {}});
}
