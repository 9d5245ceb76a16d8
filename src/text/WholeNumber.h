#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morva {

// Only this many characters of a typed or stored number count.
constexpr std::size_t kNumberCharacters = 32;

// A whole number as DOS reads one: an optional sign, then decimal digits or
// '$' and hexadecimal digits, within the 32-bit signed range.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The number kept in a 16-bit variable: its low 16 bits.
inline std::int16_t LowWord(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

// The run of characters a number is read from, typed or stored: it ends at
// a blank, a line end or any control character, and only its first
// kNumberCharacters count.
class NumberToken {
 public:
  static bool EndsAt(std::uint8_t c) { return c <= ' '; }
  void Add(char c) {
    if (length_ < kNumberCharacters) chars_[length_++] = c;
  }
  // The number kept in 16 bits; nothing when the run is not a whole number.
  std::optional<std::int16_t> Value() const {
    auto number = ParseWholeNumber(std::string_view(chars_, length_));
    if (!number) return std::nullopt;
    return LowWord(*number);
  }

 private:
  char chars_[kNumberCharacters] = {};
  std::size_t length_ = 0;
};

}  // namespace morva
