#pragma once

#include <string>
#include <string_view>

#include "console/printer/Printer.h"

namespace morva {

// The printer channel as the program writes to it: a line at a time, each
// ended by CR LF, in plain text. Only the line end, and the form feed
// between the versions of a test, are ever sent as control codes; a control
// byte in a line (a bank edited by hand) never is.
//
// A line is CP437 bytes, unless it is well-formed UTF-8 holding a character
// beyond ASCII (a bank written in a UTF-8 editor), when it is those
// characters (text::ForEachStoredCharacter). In UTF-8 a CP437 line goes out
// as the glyphs the screen shows for its bytes, control bytes included, and
// a UTF-8 line as its characters, its control characters as glyphs too. In
// CP437 a UTF-8 line becomes CP437 first (a character CP437 lacks as '?'),
// then a control byte goes out as a plain stand-in.
class PrinterChannel {
 public:
  explicit PrinterChannel(Printer& printer, PrinterCharset charset = PrinterCharset::Cp437)
      : printer_(printer), charset_(charset) {}

  PrinterCharset charset() const { return charset_; }
  void SetCharset(PrinterCharset charset) { charset_ = charset; }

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
  PrinterCharset charset_;
  std::string unsent_;  // of the last refused tested write
};

}  // namespace morva
