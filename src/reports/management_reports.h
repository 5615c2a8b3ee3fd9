#pragma once

#include "core/data_module.h"
#include "core/money.h"
#include "core/reports/dataset_bands.h"
#include "reports/report_chart.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class DocumentSink;
class TA7Rep;

// A filter a report may be narrowed by: its name on the command line and in
// the window, and the kind of value it takes.
struct ReportFilter {
    QString name;   // "workname", "clientfio", "completed", "kassamoney", "pr_rash", "kod_sarticle"
    ColumnKind kind;
    QString param = {};   // the dataset's own name for it, where that differs
};

// A column of a report's grid; the fields of all columns, hidden ones too,
// are also the keys of a row on the command line. A shown column is also
// printed: into its marker of the template's "Line" band ("#field#" unless
// the template names it otherwise), written by `format` where given, and
// its total into `footMarker` of the "Foot" band where there is one.
struct ReportColumn {
    QString field;
    QString caption;
    bool footerSum = false;
    bool hidden = false;
    bool timeOfDay = false;   // a moment shown as its time of day
    QString marker = {};
    BandField::Format format = {};
    QString footMarker = {};
};

// A figure under a report: a sum or a count over its rows.
struct ReportFigure {
    QString key;       // the key in the command line's totals
    QString caption;   // "Заказано на сумму:"
    QVariant value;    // Money or qint64
    QString group = {};   // the frame it is shown in with its fellows ("Итого приход:"), empty when alone

    ColumnKind kind() const { return value.userType() == qMetaTypeId<Money>() ? ColumnKind::Money : ColumnKind::Integer; }
};

// One of the six management reports: what it reads, how it is narrowed,
// shown, summed up, charted and printed. The window, the printout and the
// command line all work from this one description.
struct ManagementReport {
    QString name;          // "completed-orders" ...
    QString title;         // "Отчет о выполненных заказах"
    QString dataset;       // "dbVipZakaz"
    QString templateName;  // "Отчет о выполненных заказах.xlsx"
    QList<ReportFilter> filters;
    QList<ReportColumn> columns;
    bool opensOnMonth = false;   // opens on the current month, else on today
    // Its window shows every figure in labelled boxes under the grid; the
    // others show only the sums under their columns.
    bool figuresPanel = false;
    std::function<QList<ReportFigure>(const Dataset &rows)> figures;
    std::function<ReportChart(const Dataset &rows, const Period &period)> chart;
};

// The six reports, in the order of the menu.
const QList<ManagementReport> &managementReports();
// The report of a command-line name; DomainError naming the known ones when there is none.
const ManagementReport &managementReport(const QString &name);

// A filter value typed on the command line: yes/no as true/false or 1/0, a
// key as a number, a name as it is. DomainError naming the filter when the
// report has no such filter or the text does not fit.
QVariant parseReportFilter(const ManagementReport &report, const QString &name, const QString &text);

// The dataset parameters of a report for the period, narrowed by `filters`
// (by filter name; a filter left out or null is not applied).
DatasetParams reportParams(const ManagementReport &report, const Period &period, const DatasetParams &filters);
// The rows of a report read with those parameters.
Dataset readReport(const TDM &dm, const ManagementReport &report, const Period &period,
                   const DatasetParams &filters = {});

// {"rows": [{field: value, ...}], "totals": {key: value, ...}}: the rows
// by the report's columns and its figures; money in roubles as numbers.
QJsonObject reportJson(const ManagementReport &report, const Dataset &rows);

// Prints the rows to the report's template with its chart: after "Title" a
// "Line" band per row filled from the shown columns, then the "Foot" with
// the totals of the columns that have a foot marker. Returns the file.
QString printReport(const Database &db, const ManagementReport &report, const Dataset &rows, const Period &period,
                    DocumentSink *sink = nullptr);
