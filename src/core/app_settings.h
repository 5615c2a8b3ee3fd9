#pragma once

#include <QString>

// The settings file Tavrenix.ini: [BD] PathBD is the folder of the database
// file, or with Driver=postgres the database is on a server named by Host,
// Port (5432 by default), Database and User (the password is never kept
// here: it is asked at start or read from the user's own ~/.pgpass), [Update] Url and Page the update service (none by default),
// [Backup] Folder where the automatic copies go (backups beside the
// database by default; a relative folder counts from the database's),
// [Reminders] Url the SMS gateway the reminders are sent through, with
// {phone} and {text} put in (none by default: nothing is sent). It is
// looked for beside the program first (a portable install), then in the
// user's configuration folder.
class AppSettings
{
public:
    static QString fileName() { return QStringLiteral("Tavrenix.ini"); }
    // The settings file in use, or empty when there is none anywhere.
    // programFolder defaults to the folder of the running program.
    static QString locate(const QString &programFolder = {});
    // Where a first run writes its settings file.
    static QString userFilePath();
    // Where a first run creates the database.
    static QString userDataFolder();
    static void write(const QString &filePath, const QString &databaseFolder);

    explicit AppSettings(const QString &filePath);

    QString filePath() const { return m_filePath; }
    QString databaseFolder() const { return m_databaseFolder; }
    // The database file, or the server's postgres://USER@HOST:PORT/DB.
    QString databasePath() const;
    bool onServer() const { return !m_server.isEmpty(); }
    QString updateUrl() const { return m_updateUrl; }
    QString updatePage() const { return m_updatePage; }
    QString backupFolder() const;
    QString remindersUrl() const { return m_remindersUrl; }
    // The marker that the update check has run, beside the settings file.
    QString updateMarkerPath() const;

private:
    QString m_filePath;
    QString m_databaseFolder;
    QString m_updateUrl;
    QString m_updatePage;
    QString m_backupFolder;
    QString m_remindersUrl;
    QString m_server;
};
