#pragma once

#include "core/db/dataset.h"
#include "core/period.h"
#include "staff/payroll_calculation.h"

#include <QList>
#include <QString>

class DocumentSink;

// The printed lists of the payroll windows. Each returns the file written.
namespace PayrollDocuments {

// "Сведения о выполненных работах.xlsx": the rows of dbInfoVipRabota for a
// period, with the totals of their prices and of the employee's shares.
QString workDone(const Dataset &rows, const Period &period, DocumentSink *sink = nullptr);
// "Сведения о поощрениях и взысканиях.xlsx": the rows of dbBonusWork; the
// amounts as stored, fines positive like bonuses.
QString bonuses(const Dataset &rows, const Period &period, DocumentSink *sink = nullptr);
// "Расчет начисления выплаты сотрудникам.xlsx": the payroll of a month.
QString calculation(const QList<PayrollRow> &rows, const PayrollMonth &month, DocumentSink *sink = nullptr);
// "Отчет о начислениях сотрудникам.xlsx": the payroll sheets of dbSalary.
QString journal(const Dataset &rows, const Period &period, DocumentSink *sink = nullptr);
// "Сведения о выплатах сотруднику.xlsx": one employee's rows of dbWorkPaySalary.
QString payments(const Dataset &rows, const QString &workname, DocumentSink *sink = nullptr);

} // namespace PayrollDocuments
