#pragma once

#include <span>

#include "shell/MainMenu.h"

namespace morva {

// What the keys of the main menu start: the two banks and the header maker.
std::span<const MainMenuEntry> MainMenuEntries();

// Start-up, the title screen and the main menu, on the real terminal;
// returns the exit code.
int RunProgram();

}  // namespace morva
