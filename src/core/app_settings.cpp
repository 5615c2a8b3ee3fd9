/*
 * Finds, writes and reads the INI settings file. locate prefers a file beside the program over the
 * one in the user's configuration folder. The constructor reads every value once into fields. The
 * path getters work out the database file, backup folder and update marker from where the settings
 * file lies. write makes the file private before QSettings writes it and restricts it again after.
 */
#include "core/app_settings.h"

#include "core/database_setup.h"
#include "core/db/server_address.h"
#include "core/safe_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString AppSettings::locate(const QString &programFolder)
{
    // An empty programFolder means the running program's folder.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    const QString beside = QDir(folder).filePath(fileName());
    if (QFileInfo::exists(beside))
        return beside;
    const QString user = userFilePath();
    // An empty string means neither place holds a settings file.
    return QFileInfo::exists(user) ? user : QString();
}

QString AppSettings::userFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(fileName());
}

QString AppSettings::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void AppSettings::write(const QString &filePath, const QString &databaseFolder)
{
    // It tells where the salon's data lies: for its owner only, from the
    // start (QSettings keeps the mode of the file it rewrites).
    SafeFile::makePrivateFile(filePath);
    {
        // The block closes the QSettings first, so the file is written before its mode is set
        // again below.
        QSettings ini(filePath, QSettings::IniFormat);
        ini.setValue("BD/PathBD", QDir::toNativeSeparators(databaseFolder));
        ini.sync();
    }
    SafeFile::restrictToOwner(filePath);
}

AppSettings::AppSettings(const QString &filePath)
    : m_filePath(filePath)
{
    QSettings ini(filePath, QSettings::IniFormat);
    m_databaseFolder = ini.value("BD/PathBD").toString();
    // Values are trimmed so stray spaces never reach an address or folder.
    m_updateUrl = ini.value("Update/Url").toString().trimmed();
    m_updatePage = ini.value("Update/Page").toString().trimmed();
    m_backupFolder = ini.value("Backup/Folder").toString().trimmed();
    // An unquoted address with commas in its query reads as a list.
    const QVariant reminders = ini.value("Reminders/Url");
    // A value ending "?to={phone},{text}" comes back as two list items and is joined with a comma
    // into the same text.
    m_remindersUrl = (reminders.typeId() == QMetaType::QStringList ? reminders.toStringList().join(QLatin1Char(','))
                                                                    : reminders.toString())
                         .trimmed();
    // Driver is trimmed and compared ignoring case. Any other value, or none, leaves m_server
    // empty, so the local file is used.
    if (ini.value("BD/Driver").toString().trimmed().compare(QStringLiteral("postgres"), Qt::CaseInsensitive) == 0) {
        ServerAddress server;
        server.host = ini.value("BD/Host").toString().trimmed();
        server.port = ini.value("BD/Port", 5432).toInt();
        server.database = ini.value("BD/Database").toString().trimmed();
        server.user = ini.value("BD/User").toString().trimmed();
        m_server = server.location();
    }
}

QString AppSettings::databasePath() const
{
    if (onServer())
        return m_server;
    // A relative folder is taken from the settings file's own folder, so a
    // portable install can be moved whole.
    const QDir base = QFileInfo(m_filePath).absoluteDir();
    // With settings in /opt/salon and PathBD "data" this gives /opt/salon/data/ plus the database
    // file name; an absolute PathBD is used as it stands.
    return QDir(base.filePath(m_databaseFolder)).filePath(DatabaseSetup::fileName());
}

QString AppSettings::backupFolder() const
{
    const QDir base = QFileInfo(databasePath()).absoluteDir();
    // An empty folder gives "backups" beside the database. A relative one counts from the
    // database's folder, and an absolute one is used as it stands.
    return m_backupFolder.isEmpty() ? base.filePath(QStringLiteral("backups")) : base.filePath(m_backupFolder);
}

QString AppSettings::updateMarkerPath() const
{
    // The marker lies beside the settings file, not beside the database.
    return QFileInfo(m_filePath).absoluteDir().filePath(QStringLiteral("chkupd"));
}
