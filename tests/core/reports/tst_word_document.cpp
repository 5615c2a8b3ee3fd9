#include "core/reports/word_document.h"

#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"
#include "support/gtest_qt.h"

#include <QTemporaryDir>

#include <string_view>

#include <gtest/gtest.h>

namespace {

// marks.docx: "Приходный кассовый ордер № #KN# от #Kdata#" with "#KN#" split
// over a bold run "#K", a spelling mark and a plain run "N#"; then "Номер
// ещё раз: #KN#"; table 1 with a heading row and the row "#a1#", "#a2#";
// a line "#d1#"; a text box "Сумма: #Osumma#" (split in its new-style copy,
// whole in the copy for old readers); the line "Конец"; "#MainName#" in the
// header.
const QString marks = QStringLiteral(TAVRENIX_FIXTURES "/marks.docx");

class WordDocumentTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};
    WordDocument word{&sink};

    void SetUp() override
    {
        ASSERT_TRUE(word.CreateWord());
        ASSERT_TRUE(word.OpenDoc(marks));
    }

    // Every marker from the start, as the cash orders fill their templates.
    bool replace(const QString &marker, const QString &value)
    {
        return word.StartOfDoc() && word.FindTextDoc(marker) && word.PasteTextDoc(value);
    }

    pugi::xml_document savedPart(const QString &file, const QString &part)
    {
        pugi::xml_document doc;
        OoxmlXml::parsePart(doc, OoxmlPackage::load(file), part);
        return doc;
    }
};

TEST_F(WordDocumentTest, SplitMarkerIsReplacedOnceWithItsFirstRunFormatting)
{
    EXPECT_TRUE(replace("#KN#", "17"));
    EXPECT_TRUE(replace("#Kdata#", "08.03.2026"));
    EXPECT_TRUE(replace("#MainName#", " Салон «Тавреникс» "));
    EXPECT_TRUE(replace("#Osumma#", "1500.50"));
    EXPECT_FALSE(word.StartOfDoc() && word.FindTextDoc("#Нет#"));
    ASSERT_TRUE(word.SaveDocAs("tmpko-1_test.docx"));

    const QString file = dir.filePath("tmpko-1_test.docx");
    WordDocument saved;
    ASSERT_TRUE(saved.OpenDoc(file));
    // The first occurrence only: the second "#KN#" stays.
    EXPECT_EQ(saved.bodyText().section('\n', 0, 1),
              "Приходный кассовый ордер № 17 от 08.03.2026\nНомер ещё раз: #KN#");

    EXPECT_TRUE(saved.bodyText().contains("\nСумма: 1500.50\n"));
    const OoxmlPackage package = OoxmlPackage::load(file);
    EXPECT_FALSE(package.part("word/document.xml").contains("#Osumma#"));   // both copies of the text box

    const pugi::xml_document body = savedPart(file, "word/document.xml");
    const pugi::xml_node bold = body.select_node("//w:r[w:rPr/w:b]/w:t").node();
    EXPECT_STREQ(bold.text().get(), "17");
    const pugi::xml_document header = savedPart(file, "word/header1.xml");
    const pugi::xml_node headerText = header.select_node("//w:t").node();
    EXPECT_STREQ(headerText.text().get(), "Организация:  Салон «Тавреникс» ");
    EXPECT_STREQ(headerText.attribute("xml:space").value(), "preserve");
}

TEST_F(WordDocumentTest, TableRowsAreInsertedAndFilled)
{
    ASSERT_TRUE(word.StartOfDoc());
    EXPECT_FALSE(word.GetSelectionTable());
    ASSERT_TRUE(word.FindTextDoc("#a2#"));
    ASSERT_TRUE(word.GetSelectionTable());
    int column = 0;
    int row = 0;
    ASSERT_TRUE(word.GetColumnRowTable(1, column, row));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 2);

    // The register fills its last line first and inserts the earlier ones above it.
    EXPECT_TRUE(word.SetTextToTable(1, 2, 1, "02.03.2026"));
    EXPECT_TRUE(word.SetTextToTable(1, 2, 2, "500.00"));
    EXPECT_TRUE(word.InsertRowTableDoc(1, 2));
    EXPECT_TRUE(word.SetTextToTable(1, 2, 1, "01.03.2026"));
    EXPECT_TRUE(word.SetTextToTable(1, 2, 2, "1000.00"));
    EXPECT_FALSE(word.SetTextToTable(1, 9, 1, "нет такой строки"));
    EXPECT_FALSE(word.SetTextToTable(2, 1, 1, "нет такой таблицы"));
    EXPECT_FALSE(word.InsertRowTableDoc(1, 0));

    ASSERT_TRUE(word.StartOfDoc() && word.FindTextDoc("#d1#"));
    EXPECT_TRUE(word.DeleteRow());
    ASSERT_TRUE(word.SaveDocAs("tmpФорма КО-3.docx"));

    const pugi::xml_document body = savedPart(dir.filePath("tmpФорма КО-3.docx"), "word/document.xml");
    QStringList rows;
    for (const pugi::xpath_node &tr : body.select_nodes("//w:tr")) {
        QString line;
        for (const pugi::xpath_node &t : tr.node().select_nodes(".//w:t"))
            line += QString::fromUtf8(t.node().text().get()) + '|';
        rows << line;
    }
    EXPECT_EQ(rows, QStringList({"Дата|Сумма|", "01.03.2026|1000.00|", "02.03.2026|500.00|"}));
    // The new text keeps the italic of the cells' own runs.
    EXPECT_EQ(body.select_nodes("//w:tr[3]//w:r[w:rPr/w:i]").size(), 2u);

    WordDocument saved;
    ASSERT_TRUE(saved.OpenDoc(dir.filePath("tmpФорма КО-3.docx")));
    // The marker's line is gone; the rest stays.
    EXPECT_TRUE(saved.bodyText().contains("02.03.2026\n500.00\n\nСумма: #Osumma#\nКонец"));
}

// A template nested deeper than any real one (a damaged or hostile file) is
// filled like any other: walking it, filling it, emptying a cell that holds
// the whole depth and saving it never run the program out of stack.
TEST(WordDocument, DeeplyNestedTemplateIsFilled)
{
    constexpr int depth = 100000;
    const struct {
        const char *name;
        const char *open;
        const char *close;
        const char *inner;
        bool table;
    } cases[] = {
        {"paragraphs", "<w:p>", "</w:p>", "<w:r><w:t>#X#</w:t></w:r>", false},
        {"tables", "<w:tbl><w:tr><w:tc>", "</w:tc></w:tr></w:tbl>", "<w:p><w:r><w:t>#X#</w:t></w:r></w:p>", true},
        {"content controls in a paragraph", "<w:sdt>", "</w:sdt>", "<w:r><w:t>#X#</w:t></w:r>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
        const bool inParagraph = std::string_view(c.open) == "<w:sdt>";
        if (inParagraph)
            body += "<w:p>";
        body += QByteArray(c.open).repeated(depth) + c.inner + QByteArray(c.close).repeated(depth);
        if (inParagraph)
            body += "</w:p>";
        body += "</w:body></w:document>";
        QTemporaryDir dir;
        OoxmlPackage package = OoxmlPackage::load(marks);
        package.setPart("word/document.xml", body);
        const QString deep = dir.filePath("ko-1.docx");
        package.save(deep);

        SavingDocumentSink sink(dir.path());
        WordDocument word(&sink);
        ASSERT_TRUE(word.OpenDoc(deep));
        ASSERT_TRUE(word.FindTextDoc("#X#"));
        EXPECT_TRUE(word.GetSelectionTable() == c.table);
        ASSERT_TRUE(word.PasteTextDoc("17"));
        ASSERT_TRUE(word.SaveDocAs("tmpko-1.docx"));
        WordDocument saved;
        ASSERT_TRUE(saved.OpenDoc(dir.filePath("tmpko-1.docx")));
        EXPECT_TRUE(saved.bodyText().contains("17"));

        // Emptying the outer cell lets go of every level below it at once.
        EXPECT_EQ(word.SetTextToTable(1, 1, 1, "Итого"), c.table);
        ASSERT_TRUE(word.SaveDocAs("tmpko-1.docx"));
    }
}

TEST(WordDocument, FailuresReturnFalse)
{
    WordDocument word;
    EXPECT_TRUE(word.CreateWord());
    EXPECT_FALSE(word.StartOfDoc());
    EXPECT_FALSE(word.FindTextDoc("#KN#"));
    EXPECT_FALSE(word.PasteTextDoc("17"));
    EXPECT_FALSE(word.SaveDocAs("tmp.docx"));
    EXPECT_FALSE(word.OpenDoc("/нет/такого/ko-1.docx"));
    EXPECT_FALSE(word.OpenDoc(QStringLiteral(TAVRENIX_FIXTURES "/bands.xlsx")));   // not a Word document
    ASSERT_TRUE(word.OpenDoc(marks));
    EXPECT_FALSE(word.SaveDocAs("/proc/нельзя/tmp.docx"));
}

} // namespace
