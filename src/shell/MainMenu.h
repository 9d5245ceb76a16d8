#pragma once

namespace morva {

class Console;

// The title screen; false when the user leaves with "Q".
bool ShowTitleScreen(Console& console);

// The main menu: the two banks and the header maker; returns on key 5.
void MainMenu(Console& console);

}  // namespace morva
