#pragma once

// Adds the datasets of every subsystem to the data module; the program,
// the command line and the tests call it once at start (calling it again
// changes nothing).
void registerSubsystemDatasets();

class Database;

// What a program that ended without warning (killed, the power cut) left
// half done and no one can finish: the rows of client cards never saved.
// The desktop program runs it when it has opened the database, before the
// login; the fault harness after every kill.
void tidyAfterUnfinishedRuns(Database &db);
