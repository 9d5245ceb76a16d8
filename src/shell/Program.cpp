/*
 * Sets up the printer channel, the terminal and the console, runs the menus on them and turns the
 * way they end into an exit code: 0 for a plain return, 2 without a terminal, 70 for an unexpected
 * exception, or the code a ProgramEnd carries. A printer channel that fails to open is kept as an
 * error number until the console exists, and raised then.
 */
#include "shell/Program.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "console/Console.h"
#include "console/TtyTerminal.h"
#include "shell/MainMenu.h"

namespace morva {
namespace {

// Stands in for a printer channel that could not be opened: the program ends
// before anything is printed.
class NoPrinter final : public Printer {
 public:
  explicit NoPrinter(int error) : error_(error) {}
  int Write(std::string_view) override { return error_; }

 private:
  int error_;
};

int RunMenus(Console& console, int printerError) {
  if (printerError != 0) RaiseFatalIoError(printerError, "OpenPrinterChannel");
  if (!ShowTitleScreen(console)) return 0;
  MainMenu(console);
  return 0;
}

}  // namespace

int RunProgram() {
  std::unique_ptr<Printer> printer;
  int printerError = OpenPrinterChannel(printer);
  // Console takes a printer by reference, so there must be one even after a failure.
  if (!printer) printer = std::make_unique<NoPrinter>(printerError);

  std::unique_ptr<TtyTerminal> screen;
  try {
    screen = std::make_unique<TtyTerminal>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morva: %s\n", e.what());
    return 2;
  }
  TtyTerminal& terminal = *screen;
  // Declared after the printer and the terminal it is given, so it is destroyed before them.
  Console console(terminal, *printer);
  int exitCode = 0;
  bool terminalGone = false;
  try {
    exitCode = RunMenus(console, printerError);
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
    terminalGone = end.terminalGone;
    if (!end.message.empty()) console.WriteLastLine(end.message);
  } catch (const std::exception& e) {
    terminal.Finish(console.screen(), false);
    std::fprintf(stderr, "morva: internal error: %s\n", e.what());
    return 70;
  }
  terminal.Finish(console.screen(), terminalGone);
  return exitCode;
}

}  // namespace morva
