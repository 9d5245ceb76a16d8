#pragma once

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

}  // namespace morva
