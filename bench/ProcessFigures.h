#pragma once

namespace morva::bench {

// The real program in a pseudo-terminal: its peak resident size while it
// lists and fetches from the banks of every size, and its start-up time.
// Each prints a table and returns the exit code for the run.
int RunMemoryFigures();
int RunStartupFigures();

}  // namespace morva::bench
