#include "support/window_fixture.h"

#include <QDir>

WindowFixture::WindowFixture()
    : m_dm(m_base.db())
    , m_sink(m_printed.path())
{
    DocumentSink::setCurrent(&m_sink);
}

WindowFixture::~WindowFixture()
{
    DocumentSink::setCurrent(nullptr);
}

QStringList WindowFixture::printed(const QString &pattern) const
{
    const QDir folder(m_printed.path());
    QStringList paths;
    for (const QString &name : folder.entryList({pattern}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}
