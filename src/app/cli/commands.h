#pragma once

#include <QStringList>

class QJsonDocument;

// Each subcommand of tavrenix-cli; returns the exit code, throws DomainError
// for a one-line refusal.
int commandInitDb(const QStringList &arguments);
int commandDemoData(const QStringList &arguments);
int commandCheck(const QStringList &arguments);
int commandBackup(const QStringList &arguments);
int commandDataset(const QStringList &arguments);
int commandWords(const QStringList &arguments);
int commandStatement(const QStringList &arguments);

// Prints a JSON document to standard output.
void printJson(const QJsonDocument &document);
