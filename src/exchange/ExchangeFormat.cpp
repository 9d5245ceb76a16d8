/*
 * Translates between a format and its command name; FormatNamed tries FormatName on each format,
 * so a name is spelled in one place and an unknown one gives nullopt.
 */
#include "exchange/ExchangeFormat.h"

namespace morva::exchange {

std::optional<Format> FormatNamed(std::string_view name) {
  for (Format format : {Format::Gift, Format::MoodleXml, Format::Aiken}) {
    if (FormatName(format) == name) return format;
  }
  return std::nullopt;
}

std::string_view FormatName(Format format) {
  switch (format) {
    case Format::Gift: return "gift";
    case Format::MoodleXml: return "xml";
    case Format::Aiken: break;
  }
  return "aiken";
}

}  // namespace morva::exchange
