/*
 * Exercises SafeFile. checkTarget decides whether a path may be written as an output document, and
 * write replaces a file's content in full with owner-only permissions. temporaryBeside and publish
 * prepare a file under a temporary name and then place it under its final name, with or without
 * replacing what is there. Helpers create and read plain files in a QTemporaryDir, and the tests
 * use POSIX mkfifo, stat and chmod.
 */
#include "core/errors.h"
#include "core/safe_file.h"
#include "support/gtest_qt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString inDir(const QTemporaryDir &dir, const QString &name)
{
    return QDir(dir.path()).filePath(name);
}

// An ASSERT inside a void helper returns only from the helper, so a failed open ends this write,
// not the test.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content.
QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SafeFile, AnOutputTargetIsARegularFileAndReplacedOnlyWhenAsked)
{
    QTemporaryDir dir;
    writeText(inDir(dir, "old.xlsx"), "old");
    QDir(dir.path()).mkdir("folder");
    // A named pipe, a folder and a symbolic link to a regular file are the targets that are not
    // plain files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(inDir(dir, "pipe")).constData(), 0600), 0);
    QFile::link(inDir(dir, "old.xlsx"), inDir(dir, "link.xlsx"));

    struct Case {
        QString path;
        bool overwrite;
        // The DomainError message must contain this fragment.
        const char *refusal;   // nullptr: accepted
    };
    const Case cases[] = {
        {inDir(dir, "new.xlsx"), false, nullptr},
        {inDir(dir, "old.xlsx"), true, nullptr},
        {inDir(dir, "old.xlsx"), false, "--force"},
        {inDir(dir, "folder"), true, "папка"},
        {inDir(dir, "pipe"), true, "не является обычным файлом"},
        {inDir(dir, "link.xlsx"), true, "не является обычным файлом"},
        {"/dev/null", true, "не является обычным файлом"},
        {"", true, "Не указан файл"},
    };
    // Each case must either pass without throwing or throw a DomainError whose message holds the
    // refusal fragment. An existing regular file is refused only when overwrite is false, and the
    // link is refused even though it points at a regular file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (!c.refusal) {
            EXPECT_NO_THROW(SafeFile::checkTarget(c.path, c.overwrite));
            continue;
        }
        try {
            SafeFile::checkTarget(c.path, c.overwrite);
            ADD_FAILURE() << "accepted";
        } catch (const DomainError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.refusal))) << e.message().toStdString();
        }
    }
}

TEST(SafeFile, WriteReplacesWholeAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = inDir(dir, "doc.xlsx");
    writeText(path, "an old and longer document");
    SafeFile::write(path, "new");
    EXPECT_EQ(readText(path), "new");
    // Only doc.xlsx remains, so write leaves nothing beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.xlsx"});
}

// A document is its owner's alone, whether it is new or replaces one that
// others could read; the folders made for it, each level, are too.
TEST(SafeFile, AWrittenFileAndTheFoldersMadeForItAreTheOwnersOnly)
{
    QTemporaryDir dir;
    const QString replaced = inDir(dir, "shared.docx");
    writeText(replaced, "old");
    ::chmod(QFile::encodeName(replaced).constData(), 0644);
    // Two missing folder levels make write create both of them.
    const QString fresh = inDir(dir, "made/deeper/new.xlsx");
    for (const QString &path : {replaced, fresh})
        SafeFile::write(path, "new");

    const auto mode = [](const QString &path) {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
        // bits.
        return info.st_mode & 07777;
    };
    EXPECT_EQ(mode(replaced), 0600u);
    EXPECT_EQ(mode(fresh), 0600u);
    EXPECT_EQ(mode(inDir(dir, "made")), 0700u);
    EXPECT_EQ(mode(inDir(dir, "made/deeper")), 0700u);
}

// Two makers of one file at once: the second never replaces the first.
TEST(SafeFile, PublishWithoutOverwriteNeverReplaces)
{
    QTemporaryDir dir;
    const QString target = inDir(dir, "Tavrenix.db");
    // Two calls for one target must give different names, each unreadable by group and others.
    const QString first = SafeFile::temporaryBeside(target);
    const QString second = SafeFile::temporaryBeside(target);
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    writeText(first, "first");
    writeText(second, "second");
    SafeFile::publish(first, target, false);
    // The second publish without overwrite throws, leaves the first content in place and keeps its
    // own temporary file. Only with overwrite set does it replace the target.
    EXPECT_THROW(SafeFile::publish(second, target, false), DomainError);
    EXPECT_EQ(readText(target), "first");
    EXPECT_TRUE(QFileInfo::exists(second));
    SafeFile::publish(second, target, true);
    EXPECT_EQ(readText(target), "second");
}
