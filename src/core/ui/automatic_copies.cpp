#include "core/ui/automatic_copies.h"

#include "core/backup.h"
#include "core/db/database.h"
#include "core/ui/run_command.h"

#include <QCoreApplication>
#include <QObject>
#include <QDate>
#include <QProgressDialog>
#include <QScopeGuard>

#include <chrono>

using namespace std::chrono_literals;

AutomaticCopies::AutomaticCopies(QString databasePath, QString folder)
    : m_databasePath(std::move(databasePath))
    , m_folder(std::move(folder))
    , m_context(std::make_unique<QObject>())
{
}

AutomaticCopies::~AutomaticCopies()
{
    settle();
}

void AutomaticCopies::startOfDay()
{
    settle();
    launch(false);
}

void AutomaticCopies::endOfDay()
{
    QProgressDialog shown(QStringLiteral("Сохраняется копия базы данных…"), QString(), 0, 0);
    shown.setObjectName("backupProgress");
    shown.setWindowTitle(QStringLiteral("Tavrenix"));
    shown.setMinimumDuration(0);
    shown.show();
    const auto waitShowing = [this] {
        while (m_running.valid() && m_running.wait_for(30ms) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The morning's copy, when the day was short, is finished first: both write the day's file.
    waitShowing();
    settle();
    launch(true);
    waitShowing();
    settle();
}

void AutomaticCopies::launch(bool atEnd)
{
    const QDate today = QDate::currentDate();
    const int copy = ++m_launched;
    m_running = std::async(std::launch::async, [this, copy, path = m_databasePath, folder = m_folder, today, atEnd] {
        // A failure is told as soon as the copy ends, not only when the
        // program does.
        const auto tell = qScopeGuard([this, copy] {
            QMetaObject::invokeMethod(m_context.get(), [this, copy] { reportWhenDone(copy); }, Qt::QueuedConnection);
        });
        // A connection belongs to the thread that opened it; this one only reads.
        const Database source(path, Database::Access::Read);
        Backup::rotate(source, folder, today, atEnd);
    });
}

void AutomaticCopies::reportWhenDone(int copy)
{
    // The word of a copy already waited for and told comes too late.
    if (copy == m_launched)
        settle();
}

void AutomaticCopies::settle()
{
    if (!m_running.valid())
        return;
    std::future<void> copy = std::move(m_running);
    runCommand(nullptr, [&] { copy.get(); });
}
