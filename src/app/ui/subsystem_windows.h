#pragma once

class TfmMain;

// Gives the main window the windows and menu commands of every subsystem.
void registerSubsystemWindows(TfmMain &main);
