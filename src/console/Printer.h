#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace morva {

// The printer channel: each write statement is handed over at once, in one
// write; a refused write gives a DOS device error number.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual int Write(std::string_view bytes) = 0;
};

// Where the printer channel goes, from the MORVA_PRINTER setting: unset, the
// file lpt1.txt in the current directory; "|command", a pipe to a command;
// anything else, the file or device of that path. Returns 0 or the DOS error
// of the failed open.
int OpenPrinterDestination(const char* setting, std::unique_ptr<Printer>& printer);

}  // namespace morva
