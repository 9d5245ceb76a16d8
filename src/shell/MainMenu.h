#pragma once

#include <span>

namespace morva {

class Console;

// The title screen; false when the user leaves with "Q".
bool ShowTitleScreen(Console& console);

// What a key of the main menu starts; the top of the program wires them.
struct MainMenuEntry {
  char key;
  void (*run)(Console&);
};

// The main menu, drawn afresh each time an entry returns; returns on key 5.
void MainMenu(Console& console, std::span<const MainMenuEntry> entries);

}  // namespace morva
