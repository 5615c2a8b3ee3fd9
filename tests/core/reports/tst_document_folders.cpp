#include "core/reports/document_folders.h"

#include "core/errors.h"
#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"
#include "support/gtest_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(DeleteDir, RemovesOnlyTemporaryDocuments)
{
    QTemporaryDir dir;
    const QDir out(dir.filePath("Документы"));
    for (const char *name : {"tmpko-1_2026381430512.doc", "tmpФорма КО-3.docx", "TMPKO-2_1.DOC", "tmpold.doc/tmpa.doc",
                             "tmpold.doc/заметки.txt", "tmpempty.docx/tmpb.docx", "ko-1.docx", "Отчёт.xlsx", "atmp.doc"})
        touch(out.filePath(QString::fromUtf8(name)));

    DeleteDir(out.path());
    QStringList left = out.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList({"atmp.doc", "ko-1.docx", "tmpold.doc", "Отчёт.xlsx"}));
    EXPECT_EQ(QDir(out.filePath("tmpold.doc")).entryList(QDir::Files), QStringList({"заметки.txt"}));

    // A folder left with nothing else goes too.
    for (const char *name : {"atmp.doc", "ko-1.docx", "tmpold.doc/заметки.txt", "Отчёт.xlsx"})
        QFile::remove(out.filePath(QString::fromUtf8(name)));
    DeleteDir(out.path());
    EXPECT_FALSE(out.exists());
    DeleteDir(out.path());   // a missing folder is no error
}

TEST(DocumentSink, SavesUnderReadableUniqueNames)
{
    QTemporaryDir dir;
    SavingDocumentSink sink(dir.filePath("out"));
    const QString name = DocumentSink::readableName("Сведения о клиенте.xlsx", "Иванова А/Б: 1", "xlsx");
    EXPECT_TRUE(name.startsWith("Сведения о клиенте - Иванова А_Б_ 1 - 20")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".xlsx"));

    const OoxmlPackage document = OoxmlPackage::loadFolder(QStringLiteral(TAVRENIX_FIXTURES_SOURCE "/bands.xlsx"));
    const QString first = sink.show(document, "Отчёт.xlsx");
    const QString second = sink.show(document, "Отчёт.xlsx");
    EXPECT_EQ(QFileInfo(first).fileName(), "Отчёт.xlsx");
    EXPECT_EQ(QFileInfo(second).fileName(), "Отчёт (2).xlsx");
    EXPECT_EQ(OoxmlPackage::load(second).partNames(), document.partNames());
}

} // namespace

// A template whose part unpacks to more than any template needs is a damaged
// or hostile file: refused with its name before its memory is taken.
TEST(OoxmlPackage, APartTooBigUnpackedIsRefusedNamingTheTemplate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Сведения о клиенте.xlsx");
    OoxmlPackage bomb;
    bomb.setPart("[Content_Types].xml", "<Types/>");
    bomb.setPart("xl/worksheets/sheet1.xml", QByteArray(64 * 1024 * 1024 + 1, ' '));
    bomb.save(path);
    EXPECT_LT(QFileInfo(path).size(), 1024 * 1024);
    try {
        OoxmlPackage::load(path);
        ADD_FAILURE() << "loaded";
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("64 МБ")) << e.message().toStdString();
    }
}

// Parts each under their own limit still add up: the package is refused as a
// whole, before its parts are unpacked, and so is one of too many parts. The
// limits are lowered so the parts stay small and few; with the defaults,
// forty parts of 60 MB or 10,001 empty ones take the same path.
TEST(OoxmlPackage, PartsTogetherTooBigUnpackedAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ko-1.docx");
    OoxmlPackage package;
    package.setPart("[Content_Types].xml", "<Types/>");
    for (int i = 1; i <= 3; ++i)
        package.setPart(QStringLiteral("word/part%1.xml").arg(i), QByteArray(1024 * 1024, ' '));
    package.save(path);

    const struct {
        OoxmlPackage::Limits limits;
        const char *refusal;   // empty when the package loads
    } cases[] = {
        {{2, 4}, ""},
        {{2, 2}, "его части вместе больше 2 МБ"},
        {{0, 4}, "его часть [Content_Types].xml больше 0 МБ"},
        // Empty parts pass the sizes; their number is limited on its own.
        {{2, 4, 4}, ""},
        {{2, 4, 3}, "в нём больше 3 частей"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        try {
            EXPECT_EQ(OoxmlPackage::load(path, c.limits).partNames().size(), 4);
            EXPECT_STREQ(c.refusal, "");
        } catch (const DomainError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(*c.refusal && e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
    }
}

// pugixml lets go of a removed element level by level on the stack: a
// million levels, a few megabytes of template, would end the program.
TEST(OoxmlXml, RemovingADeepTreeKeepsItsNeighbours)
{
    constexpr int depth = 1000000;
    const QByteArray xml = "<r><a/>" + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) + "<b/></r>";
    pugi::xml_document doc;
    OoxmlXml::parse(doc, xml, "word/document.xml");
    pugi::xml_node root = doc.document_element();
    OoxmlXml::removeTree(root.child("x"));
    OoxmlXml::removeTree(root.child("нет"));   // nothing to remove is no error
    EXPECT_TRUE(OoxmlXml::serialize(doc).endsWith("<r><a/><b/></r>")) << OoxmlXml::serialize(doc).toStdString();
}

// A zip may hold two parts under one name; which one counts differs from
// reader to reader, and the package could not be written again: refused.
TEST(OoxmlPackage, APartNamedTwiceIsRefused)
{
    OoxmlPackage package;
    package.setPart("[Content_Types].xml", "<Types/>");
    package.setPart("word/a.xml", "<a/>");
    package.setPart("word/b.xml", "<b/>");
    QByteArray bytes = package.bytes();
    // Names of one length keep the zip's offsets: only the name changes.
    bytes.replace("word/b.xml", "word/a.xml");
    ASSERT_EQ(bytes.count("word/a.xml"), 4);
    try {
        OoxmlPackage::read(bytes, "ko-1.docx");
        ADD_FAILURE() << "read";
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("часть word/a.xml в нём дважды")) << e.message().toStdString();
    }
}
