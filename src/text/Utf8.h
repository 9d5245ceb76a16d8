#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morva::utf8 {

// What Next gives for a byte that does not start a well-formed sequence
// (overlong forms, surrogates and code points past U+10FFFF included).
constexpr char32_t kInvalid = 0xFFFFFFFF;

// How many bytes the sequence led by this byte has, 1 to 4; 0 for a byte
// that leads none (a continuation byte, or one that no well-formed sequence
// starts with).
int SequenceLength(unsigned char lead);

// The code point that starts at `pos`, and `pos` moved past it; kInvalid and
// one byte on for a malformed or cut-off sequence.
char32_t Next(std::string_view bytes, std::size_t& pos);

// Whether the bytes are well-formed UTF-8 throughout.
bool IsValid(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 and hold at least one character
// beyond ASCII: a line that can only have been written as UTF-8.
bool IsMultibyteText(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void Append(std::string& out, char32_t codePoint);

}  // namespace morva::utf8
