#pragma once

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The salon a benchmark reads: its first argument left after the benchmark
// library's flags, or TAVRENIX_BENCH_DB; a file that exists or a server's
// address. Empty, after saying so on stderr, when neither names one.
inline QString benchSalonPath(int argc, char **argv, const char *program)
{
    const char *fromEnv = std::getenv("TAVRENIX_BENCH_DB");
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLocal8Bit(fromEnv ? fromEnv : "");
    if (path.isEmpty() || (!ServerAddress::isServer(path) && !QFileInfo::exists(path))) {
        std::fprintf(stderr, "Укажите базу: %s [флаги] БАЗА или TAVRENIX_BENCH_DB (см. bench/make-db.sh)\n", program);
        return {};
    }
    return path;
}

// The salon at `path` copied into `folder` and opened there, brought up to
// this build's schema: the file given stays as it was.
inline std::unique_ptr<Database> openSalonCopy(const QString &path, const QTemporaryDir &folder)
{
    const QString copy = folder.filePath(QStringLiteral("salon.db"));
    QFile::copy(path, copy);
    auto salon = std::make_unique<Database>(copy);
    Schema::migrate(*salon);
    return salon;
}

// Runs the event loop until the work a window left for it is done: posted
// events, zero timers (a list's balances a turn after its rows), deferred
// deletes. A few rounds, since one round's work may post more.
inline void settleEvents()
{
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
