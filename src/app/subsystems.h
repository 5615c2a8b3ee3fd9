#pragma once

// Adds the datasets of every subsystem to the data module; the program,
// the command line and the tests call it once at start (calling it again
// changes nothing).
void registerSubsystemDatasets();
