#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morva::cp437 {

// The Unicode code point shown for a CP437 byte (the glyphs of 1 to 31 included).
char32_t ToUnicode(std::uint8_t byte);

// The CP437 byte for a code point, or -1 when CP437 has no such character.
int FromUnicode(char32_t codePoint);

// CP437 bytes from UTF-8 text (the program's own screen texts are written in
// UTF-8 in the source). Characters without a CP437 form become '?'.
std::string FromUtf8(std::string_view utf8);

// UTF-8 text for CP437 bytes, every byte shown as its glyph.
std::string ToUtf8(std::string_view bytes);

// What an 8-bit (non-UTF-8) terminal shows for a CP437 byte.
struct NarrowGlyph {
  enum Kind : std::uint8_t { Ascii, Line } kind;
  // Ascii: the character. Line: one of the VT100 line-drawing characters
  // 'l' 'k' 'm' 'j' 't' 'u' 'w' 'v' 'n' 'q' 'x' (corners, tees, cross, lines).
  char ch;
};
NarrowGlyph ToNarrow(std::uint8_t byte);

}  // namespace morva::cp437
