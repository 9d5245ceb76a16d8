/*
 * Takes the interactive program from its settings check to its exit code. RunProgram checks the
 * printer settings, opens the printer channel, then the terminal, and runs the menus over a
 * Console that joins the two. A printer that failed to open does not stop it at once: the error
 * number travels into RunMenus and is raised there, so that it is first told on the screen. Once
 * the menus have ended, the terminal is finished before anything is written to standard error.
 */
#include "app/Program.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "console/Console.h"
#include "console/screen/TtyTerminal.h"
#include "heading/HeaderMaker.h"
#include "multiplechoice/MultipleChoiceMenu.h"
#include "shell/MainMenu.h"
#include "truefalse/TrueFalseMenu.h"

namespace morva {
namespace {

// Stands in for a printer channel that could not be opened: the program ends
// before anything is printed.
class NoPrinter final : public Printer {
 public:
  explicit NoPrinter(int error) : error_(error) {}
  int Write(std::string_view, std::size_t& taken) override {
    taken = 0;
    return error_;
  }

 private:
  int error_;
};

constexpr MainMenuEntry kMainMenu[] = {
    {'1', MultipleChoiceMenu},
    {'2', TrueFalseMenu},
    {'3', HeaderMaker},
};

int RunMenus(Console& console, int printerError) {
  // Raised inside RunProgram's try block, ahead of the title screen, so the handler there can put
  // the message on the console's last line.
  if (printerError != 0) RaiseFatalIoError(printerError, "OpenPrinterChannel");
  if (!ShowTitleScreen(console)) return 0;
  MainMenu(console, kMainMenu);
  return 0;
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const MainMenuEntry> MainMenuEntries() { return kMainMenu; }

void ExplainPrinterFailure(const PrinterOpening& opening) {
  std::fprintf(stderr,
               "morva: %s.\n"
               "Set MORVA_PRINTER to another file, a printer device (MORVA_PRINTER=/dev/usb/lp0) or a print\n"
               "command (MORVA_PRINTER='|lp -d office'), or start MORVA in a folder where it can write.\n",
               opening.explanation.c_str());
}

bool PrinterSettingsAreSound() {
  // A negative result marks a refused value. RunProgram multiplies the same setting by 1000
  // without looking again, so this check has to come first.
  if (PrinterTimeoutSeconds(std::getenv("MORVA_PRINTER_TIMEOUT")) < 0) {
    std::fputs("morva: MORVA_PRINTER_TIMEOUT must be a whole number of seconds, from 1 to 86400.\n", stderr);
    return false;
  }
  // The charset read here is dropped; only whether it could be read counts.
  if (PrinterCharset named{}; !ReadPrinterCharset(std::getenv("MORVA_PRINTER_CHARSET"), named)) {
    std::fputs("morva: MORVA_PRINTER_CHARSET must be utf-8 or cp437.\n", stderr);
    return false;
  }
  return true;
}

int RunProgram() {
  if (!PrinterSettingsAreSound()) return 2;
  std::unique_ptr<Printer> printer;
  const PrinterOpening opening = OpenPrinterChannel(printer);
  const int printerError = opening.error;
  // Console needs a Printer to refer to even when the opening failed.
  if (!printer) printer = std::make_unique<NoPrinter>(printerError);

  std::unique_ptr<TtyTerminal> screen;
  try {
    screen = std::make_unique<TtyTerminal>();
  } catch (const std::exception& e) {
    // There is no console yet, so the reason goes straight to standard error.
    std::fprintf(stderr, "morva: %s\n", e.what());
    return 2;
  }
  TtyTerminal& terminal = *screen;
  Console console(terminal, *printer, opening.charset);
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
  // A print command finishes its job (a PDF, a spool file) once its input
  // ends; the program waits for it unless it was told to stop at once.
  const bool stopped = exitCode == 255 || exitCode == 128 + SIGTERM || exitCode == 128 + SIGHUP;
  // SIGTERM is 15, so exit code 143 gives a wait of 0; otherwise a setting of 30 seconds is passed
  // as 30000.
  printer->Finish(stopped ? 0 : PrinterTimeoutSeconds(std::getenv("MORVA_PRINTER_TIMEOUT")) * 1000);
  // The screen keeps the program's own words; here they are in plain ones.
  if (printerError != 0) ExplainPrinterFailure(opening);
  return exitCode;
}

}  // namespace morva
