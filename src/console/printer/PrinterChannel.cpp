/*
 * Encodes each line for the printer's character set and hands it over, keeping in unsent_ whatever
 * a refused write left, so that ResendTested can go on from there.
 */
#include "console/printer/PrinterChannel.h"

#include <cstdint>

#include "console/ProgramEnd.h"
#include "text/Cp437.h"
#include "text/StoredText.h"

namespace morva {

std::string PrinterChannel::Encode(std::string_view line) const {
  std::string bytes;
  if (charset_ == PrinterCharset::Utf8) {
    bytes.reserve(line.size() + line.size() / 2 + 2);
    text::AppendStoredText(bytes, line);
  } else {
    bytes = text::StoredTextAsCp437(line);
    for (char& c : bytes) {
      const auto byte = static_cast<std::uint8_t>(c);
      // A CP437 printer has no glyphs for these bytes.
      if (byte < 32 || byte == 127) c = cp437::ToNarrow(byte).ch;
    }
  }
  // Added after the control bytes are replaced, or the line end would be replaced with them.
  bytes += "\r\n";
  return bytes;
}

int PrinterChannel::Send(std::string_view bytes) {
  std::size_t taken = 0;
  const int result = printer_.Write(bytes, taken);
  unsent_ = result == 0 ? std::string() : std::string(bytes.substr(taken));
  return result;
}

int PrinterChannel::PrintTested(std::string_view line) { return Send(Encode(line)); }

int PrinterChannel::ResendTested() {
  // Moved out first: Send assigns unsent_ while its argument still views these bytes.
  const std::string rest = std::move(unsent_);
  return Send(rest);
}

void PrinterChannel::Print(std::string_view line) { Require(Send(Encode(line)), "PrinterChannel.Write"); }

void PrinterChannel::NewSheet() { Require(Send("\f"), "PrinterChannel.Write"); }

}  // namespace morva
