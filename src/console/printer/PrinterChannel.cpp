#include "console/printer/PrinterChannel.h"

#include <cstdint>

#include "console/ProgramEnd.h"
#include "text/Cp437.h"

namespace morva {

std::string PrinterChannel::Encode(std::string_view line) const {
  std::string bytes;
  bytes.reserve(line.size() + 2);
  for (char c : line) {
    const auto byte = static_cast<std::uint8_t>(c);
    // The printer takes code page 437 and has no glyphs for these bytes.
    bytes.push_back(byte < 32 || byte == 127 ? cp437::ToNarrow(byte).ch : c);
  }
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
  const std::string rest = std::move(unsent_);
  return Send(rest);
}

void PrinterChannel::Print(std::string_view line) { Require(Send(Encode(line)), "PrinterChannel.Write"); }

void PrinterChannel::NewSheet() { Require(Send("\f"), "PrinterChannel.Write"); }

}  // namespace morva
