#pragma once

#include <cstddef>
#include <cstdint>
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

// What the printer channel writes: UTF-8, as files, print commands and
// today's printers read plain text, or code page 437, as a printer set to
// its PC character set does.
enum class PrinterCharset : std::uint8_t { Cp437, Utf8 };

// The printer settings, as the environment gives them.
struct PrinterSettings {
  const char* destination = nullptr;  // MORVA_PRINTER
  const char* timeout = nullptr;      // MORVA_PRINTER_TIMEOUT
  const char* charset = nullptr;      // MORVA_PRINTER_CHARSET
};

// A failed opening: the DOS error, and in words what could not be opened
// and why, for the user once the screen is given back. An opening that
// worked says what the channel writes: the character set the settings
// name, or else CP437 to a character device (a printer) and UTF-8 to a file
// or a print command.
struct PrinterOpening {
  int error = 0;
  std::string explanation;
  PrinterCharset charset = PrinterCharset::Utf8;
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

// Reads MORVA_PRINTER_CHARSET, "utf-8" or "cp437" in either case, into
// `charset`, which keeps its value when the setting is unset or empty.
// False when it names anything else.
bool ReadPrinterCharset(const char* setting, PrinterCharset& charset);

}  // namespace morva
