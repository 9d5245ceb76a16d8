#include <cstdio>
#include <cstring>

#include "console/screen/TtyTerminal.h"
#include "app/Program.h"

namespace {

constexpr const char* kHelp =
    "Usage: morva\n"
    "\n"
    "MORVA keeps a bank of true/false questions and a bank of multiple-choice\n"
    "questions in the current directory, prints numbered listings of them, builds\n"
    "tests with their answer keys and prints test headings. It runs full screen in\n"
    "a terminal of at least 80 x 25 and is driven from its menus.\n"
    "\n"
    "The printer is the file lpt1.txt in the current directory, unless\n"
    "MORVA_PRINTER names a file or device, or a command after a '|' (for example\n"
    "MORVA_PRINTER='|lp -d office').\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("MORVA 1.0s");
      return 0;
    }
  }
  if (!morva::TtyTerminal::Available()) {
    std::fputs("morva: this program runs full screen in a terminal; start it from one.\n", stderr);
    return 2;
  }
  return morva::RunProgram();
}
