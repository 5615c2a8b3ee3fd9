// The Word printouts (cash orders and their register) fill whatever .docx
// the templates folder holds. Whatever the template, filling it ends in a
// saved document or in a quiet refusal, and the document saved opens again.
#include "fuzz_support.h"

#include "core/reports/word_document.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Values as the printouts write them, and the awkward ones: nothing, edge
// spaces, markup characters, a line longer than any field.
const QStringList values = {QString(), QStringLiteral(" 12 "), QStringLiteral("<&\"'>"),
                            QStringLiteral("Одна тысяча рублей 00 копеек"), QString(300, QLatin1Char('x'))};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString templatePath = Fuzz::inputFile(data, size, QStringLiteral("template.docx"));
    WordDocument word;
    if (!word.CreateWord() || !word.OpenDoc(templatePath))
        return 0;

    // Every marker the body holds, as the printouts fill them: from the start, each in turn.
    static const QRegularExpression marker(QStringLiteral("#[^#\\s]{1,20}#"));
    QStringList markers;
    for (auto it = marker.globalMatch(word.bodyText()); it.hasNext() && markers.size() < 50;)
        markers << it.next().captured();
    markers << QStringLiteral("#нет такого#");
    int n = 0;
    for (const QString &m : markers) {
        if (word.StartOfDoc() && word.FindTextDoc(m)) {
            // The register finds its columns by a marker in a cell and adds rows below it.
            int column = 0, row = 0;
            if (word.GetSelectionTable() && word.GetColumnRowTable(1, column, row)) {
                Fuzz::check(column >= 1 && row >= 1, "a selection in a table outside it");
                word.InsertRowTableDoc(1, row);
                word.SetTextToTable(1, row + 1, column, values.at(n % values.size()));
            }
            if (n % 4 == 3)
                word.DeleteRow();
            else
                word.PasteTextDoc(values.at(n % values.size()));
            ++n;
        }
    }
    for (int table = 0; table <= 2; ++table)
        for (int row = 0; row <= 2; ++row) {
            word.SetTextToTable(table, row, 1, values.at((table + row) % values.size()));
            word.InsertRowTableDoc(table, row);
        }
    word.bodyText();

    const QString saved = Fuzz::scratch(QStringLiteral("filled.docx"));
    Fuzz::check(word.SaveDocAs(saved), "an open document was not saved");
    WordDocument again;
    Fuzz::check(again.OpenDoc(saved), "a saved document does not open again");
    return 0;
}
