#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morva::exchange {

// The learning-platform formats questions are exported to and imported from.
enum class Format : std::uint8_t { Gift, MoodleXml, Aiken };

// "gift", "xml", "aiken", as the commands name them.
std::optional<Format> FormatNamed(std::string_view name);
std::string_view FormatName(Format format);

}  // namespace morva::exchange
