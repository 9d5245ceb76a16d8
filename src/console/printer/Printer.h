#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace morva {

// Where the printer channel goes: a file, a printer device or a print
// command's pipe.
class Printer {
 public:
  virtual ~Printer() = default;
  // Hands over what the destination takes of `bytes`; `taken` says how much
  // went. A destination that is busy is waited for (the break key and the
  // signals that end the program act meanwhile), but one that takes nothing
  // for the time limit counts as not ready. 0 with everything taken, or the
  // DOS device error of the refusal.
  virtual int Write(std::string_view bytes, std::size_t& taken) = 0;
  // The program ends: a print command is given the end of its input and
  // waited for, up to `waitMs`, so that its job is complete.
  virtual void Finish(int /*waitMs*/) {}
};

// How long a destination may take nothing before it counts as not ready,
// unless MORVA_PRINTER_TIMEOUT gives other whole seconds.
constexpr int kDefaultPrinterTimeoutSeconds = 30;

// The printer settings, as the environment gives them.
struct PrinterSettings {
  const char* destination = nullptr;  // MORVA_PRINTER
  const char* timeout = nullptr;      // MORVA_PRINTER_TIMEOUT
};

// A failed opening: the DOS error, and in words what could not be opened
// and why, for the user once the screen is given back.
struct PrinterOpening {
  int error = 0;
  std::string explanation;
};

// Opens the destination the settings name: unset, the file lpt1.txt in the
// current directory (never through a symbolic link); "|command", a pipe to
// that command, started now; anything
// else, the file or device of that path, which may not be one of the
// program's own files.
PrinterOpening OpenPrinterDestination(const PrinterSettings& settings, std::unique_ptr<Printer>& printer);

// The whole seconds of MORVA_PRINTER_TIMEOUT, or -1 when it is set to
// anything else.
int PrinterTimeoutSeconds(const char* setting);

}  // namespace morva
