#pragma once

namespace morva {

// The command line: no command starts the menus; `export`, `import`,
// `versions` and `pdf` run the commands beside them. Returns the exit code
// (2 for a command line that is not understood, with the usage on
// standard error).
int RunCommandLine(int argc, char** argv);

}  // namespace morva
