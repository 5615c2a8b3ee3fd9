// The spreadsheet reports fill whatever workbook the templates folder holds.
// Whatever the template, building a report from it ends in a workbook or in
// a DomainError, and the workbook made opens again.
#include "fuzz_support.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/a7rep.h"
#include "core/reports/ooxml_package.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace {

// The values a report puts into its bands, of every kind a cell can take.
QVariant valueOf(int n)
{
    switch (n % 9) {
    case 0: return QVariant();
    case 1: return QStringLiteral("Иванова Анна <&>");
    case 2: return 1234;
    case 3: return -0.125;
    case 4: return QVariant::fromValue(Money::fromUnits(12345678));
    case 5: return QDate(2026, 12, 13);
    case 6: return QDateTime(QDate(2026, 2, 28), QTime(14, 30));
    case 7: return QString(300, QLatin1Char('x'));
    default: return true;
    }
}

const QStringList bands = {QStringLiteral("Title"), QStringLiteral("Line"), QStringLiteral("Line1"), QStringLiteral("Foot")};
const QStringList placeholders = {QStringLiteral("#m1#"), QStringLiteral("#m2#"), QStringLiteral("#m3#"),
                                  QStringLiteral("#dt#"), QStringLiteral("#summa#"), QStringLiteral("#dtstart#")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString templatePath = Fuzz::inputFile(data, size, QStringLiteral("template.xlsx"));
    Fuzz::MemorySink sink;
    try {
        TA7Rep report(&sink);
        report.OpenTemplate(templatePath);
        int n = 0;
        // A title, three lines, a foot: every band is copied more than once
        // where a report repeats it.
        for (const QString &band : {bands[0], bands[1], bands[2], bands[1], bands[1], bands[3]}) {
            report.PasteBand(band);
            for (const QString &placeholder : placeholders)
                report.SetValue(placeholder, valueOf(n++));
        }
        report.Show(QStringLiteral("fuzz"));
    } catch (const DomainError &) {
        return 0;
    }
    // The workbook made is a package that reads again.
    OoxmlPackage::read(sink.bytes, QStringLiteral("report.xlsx"));
    return 0;
}
