#include "cli/commands.h"

#include "app/subsystems.h"
#include "core/date_time.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>
#include <exception>

void printJson(const QJsonDocument &document)
{
    const QByteArray text = document.toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

namespace {

struct Command {
    const char *name;
    int (*run)(const QStringList &);
    const char *usage;
};

const Command commands[] = {
    {"init-db", commandInitDb, "init-db --db FILE [--admin NAME] [--password TEXT]   создать новую базу"},
    {"demo-data", commandDemoData, "demo-data --db FILE [--years N --masters N --orders-per-day N --clients N --seed N --today YYYY-MM-DD]"},
    {"check", commandCheck, "check [--db FILE]   проверить целостность базы"},
    {"backup", commandBackup, "backup [--db FILE] --to FILE   копия базы на ходу"},
    {"dataset", commandDataset, "dataset NAME [--param name=value]... [--json] [--db FILE]"},
    {"words", commandWords, "words СУММА   сумма прописью, как в кассовом ордере"},
    {"statement", commandStatement, "statement --client KOD --out FILE [--db FILE]   сведения о клиенте в .xlsx"},
};

int usage()
{
    QTextStream err(stderr);
    err << "tavrenix-cli КОМАНДА ...\n";
    for (const Command &c : commands)
        err << "  " << QString::fromUtf8(c.usage) << "\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrenix"));
    registerSubsystemDatasets();
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return usage();
    const QString name = arguments.takeFirst();
    for (const Command &c : commands) {
        if (name != QLatin1String(c.name))
            continue;
        try {
            return c.run(arguments);
        } catch (const std::exception &e) {
            QTextStream(stderr) << QString::fromUtf8(e.what()) << "\n";
            return 1;
        }
    }
    QTextStream(stderr) << "Неизвестная команда: " << name << "\n";
    return usage();
}
