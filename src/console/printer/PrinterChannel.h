#pragma once

#include <string>
#include <string_view>

#include "console/printer/Printer.h"

namespace morva {

// The printer channel as the program writes to it: a line at a time, each
// ended by CR LF, in plain text. A byte below 32 or 127 in a line (a bank
// edited by hand) goes out as a visible stand-in, never as a control code;
// only the line end, and the form feed between the versions of a test, are
// ever sent as one.
class PrinterChannel {
 public:
  explicit PrinterChannel(Printer& printer) : printer_(printer) {}

  // A tested write of a line: 0 or the DOS device error of the refusal.
  [[nodiscard]] int PrintTested(std::string_view line);
  // After a refused tested write: sends what the printer has not yet taken
  // of that line, so that a line it took in part is not printed twice.
  [[nodiscard]] int ResendTested();
  // An untested write of a line: a refusal is the fatal I/O error.
  void Print(std::string_view line);
  // A new sheet (a form feed), untested.
  void NewSheet();

  // The bytes a line goes out as, its line end included.
  std::string Encode(std::string_view line) const;

 private:
  int Send(std::string_view bytes);

  Printer& printer_;
  std::string unsent_;  // of the last refused tested write
};

}  // namespace morva
