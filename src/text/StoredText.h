#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/Cp437.h"
#include "text/Utf8.h"

namespace morva::text {

// The character shown for a character of a bank line that was written as
// UTF-8: control characters as their CP437 glyphs, C1 controls and the two
// non-characters U+FFFE and U+FFFF (which no text file or XML may carry) as
// the replacement character, everything else as itself.
char32_t ShownUtf8Character(char32_t character);

// Calls `show` with each character a stored bank text stands for. A text is
// CP437, each byte shown as its glyph, unless it is well-formed UTF-8 holding
// a character beyond ASCII: such a line was written in a UTF-8 editor, and
// its characters are shown (by ShownUtf8Character). No control character
// ever comes out.
template <class Show>
void ForEachStoredCharacter(std::string_view stored, Show&& show) {
  if (!utf8::IsMultibyteText(stored)) {
    for (char byte : stored) show(cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
    return;
  }
  for (std::size_t pos = 0; pos < stored.size();) show(ShownUtf8Character(utf8::Next(stored, pos)));
}

// The same characters as UTF-8.
void AppendStoredText(std::string& out, std::string_view stored);
std::string StoredTextAsUtf8(std::string_view stored);

// The same characters as CP437 bytes, for the screen and for a printer that
// takes CP437: a CP437 text is itself; of a UTF-8 one, each character
// becomes its byte (a control character the byte of its glyph) and one that
// CP437 lacks becomes '?'.
std::string StoredTextAsCp437(std::string_view stored);

}  // namespace morva::text
