#pragma once

#include <span>

#include "console/printer/Printer.h"
#include "shell/MainMenu.h"

namespace morva {

// What the keys of the main menu start: the two banks and the header maker.
std::span<const MainMenuEntry> MainMenuEntries();

// Start-up, the title screen and the main menu, on the real terminal;
// returns the exit code.
int RunProgram();

// Whether the printer settings say something the program understands; if
// not, what is wrong is said on standard error.
bool PrinterSettingsAreSound();

// What could not be opened as the printer and why, in words, with how to
// choose another printer, on standard error.
void ExplainPrinterFailure(const PrinterOpening& opening);

}  // namespace morva
