/*
 * Members are built in declaration order, so m_base exists before m_dm takes its db, and m_printed
 * before m_sink takes its path. The constructor makes the saving sink current. The destructor
 * clears it before any printouts are copied out.
 */
#include "support/window_fixture.h"

#include "core/rights.h"
#include "core/ui/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WindowFixture::WindowFixture()
    : m_dm(m_base.db())
    , m_sink(m_printed.path())
{
    DocumentSink::setCurrent(&m_sink);
}

WindowFixture::~WindowFixture()
{
    DocumentSink::setCurrent(nullptr);
    // Kept for review, as window pictures are, when TAVRENIX_PRINTOUTS names a folder.
    const QString keep = qEnvironmentVariable("TAVRENIX_PRINTOUTS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    // Files keep their names; QFile::copy does not overwrite a file already in the folder.
    for (const QString &path : printed())
        QFile::copy(path, QDir(keep).filePath(QFileInfo(path).fileName()));
}

QStringList WindowFixture::printed(const QString &pattern) const
{
    const QDir folder(m_printed.path());
    QStringList paths;
    for (const QString &name : folder.entryList({pattern}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

std::unique_ptr<TfmMain> WindowFixture::mainWindow(std::initializer_list<void (*)(TfmMain &)> subsystems)
{
    // Every right: RightsString::length characters, all '1'.
    return mainWindow(subsystems, Rights::fromString(QString(RightsString::length, QLatin1Char('1'))));
}

std::unique_ptr<TfmMain> WindowFixture::mainWindow(std::initializer_list<void (*)(TfmMain &)> subsystems,
                                                   const Rights &rights)
{
    auto main = std::make_unique<TfmMain>(m_dm, rights);
    // The registrations run in the order given.
    for (void (*registerWindows)(TfmMain &) : subsystems)
        registerWindows(*main);
    return main;
}
