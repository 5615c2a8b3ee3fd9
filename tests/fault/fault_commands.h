#pragma once

#include <QRandomGenerator>

#include <functional>
#include <vector>

class Database;

// One write command of the salon, run with made-up but valid input. The
// fault harness runs them in random order while it kills the process.
struct FaultCommand {
    const char *name;
    std::function<void(Database &, QRandomGenerator &)> run;
};

// Every write command the harness exercises: a command that lands in a
// subsystem joins with one line in this table.
const std::vector<FaultCommand> &faultCommands();
