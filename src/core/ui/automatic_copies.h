#pragma once

#include <QString>

#include <future>
#include <memory>

class QObject;

// The day's automatic copies of the salon's file (Backup::rotate), made on a
// connection and a thread of their own: copying and checking a salon of many
// years takes seconds, and the first copy of the day should not keep the
// administrator from logging in. A copy that fails is told; the work goes on,
// since the database itself is untouched by it.
class AutomaticCopies
{
public:
    AutomaticCopies(QString databasePath, QString folder);
    // Waits for a copy still being made: the program never ends half-way through one.
    ~AutomaticCopies();
    AutomaticCopies(const AutomaticCopies &) = delete;
    AutomaticCopies &operator=(const AutomaticCopies &) = delete;

    // The day's first copy, when there is none yet: returns at once.
    void startOfDay();
    // The copy that holds the day's work, after the one of the start if that
    // is still running. A window says why the program has not closed yet.
    void endOfDay();

private:
    void launch(bool atEnd);
    void reportWhenDone(int copy);
    void settle();

    QString m_databasePath;
    QString m_folder;
    std::future<void> m_running;
    int m_launched = 0;
    // Receives the word that a copy ended; calls still queued for it are
    // dropped with it.
    std::unique_ptr<QObject> m_context;
};
