#pragma once

namespace morva {

// Start-up, the title screen and the main menu, on the real terminal;
// returns the exit code.
int RunProgram();

}  // namespace morva
