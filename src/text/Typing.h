#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morva::text {

// The typing rules: how a Unicode character becomes bytes of a bank text
// (code page 437), for the keyboard and for imported text alike.
//
// - A character CP437 holds is its byte, the glyphs of bytes 1 to 31 and 127
//   included (so a text shown as glyphs comes back as the same bytes), and the
//   no-break space is byte 255. Three bytes cannot stand inside a bank text:
//   10 and 13 end a line and 26 ends the file, so their glyphs ◙ and ♪ are
//   refused and → is folded.
// - Folded, where a plain form says the same:
//     ‘ ’ ‚ ‛                      to  '
//     “ ” „ ‟                      to  "
//     ‐ ‑ ‒ – — ― −                to  -    (hyphens, figure dash, en and em
//                                           dash, horizontal bar, minus sign)
//     …                            to  ...
//     figure space, narrow no-break space   to  a blank
//     →                            to  ->
// - A combining accent right after a letter composes with it when CP437 holds
//   the accented letter: grave, acute, circumflex, tilde, diaeresis, ring
//   above and cedilla (e followed by U+0301 is é).
// - Everything else is refused: control characters, combining accents that
//   compose into nothing CP437 holds, and every character CP437 lacks.

// What one typed character does to the text.
struct TypedCharacter {
  enum class Kind : std::uint8_t {
    Direct,    // bytes[0] is appended
    Composed,  // bytes[0] replaces the byte before
    Folded,    // the `length` bytes are appended
    Refused,   // nothing changes
  };
  Kind kind = Kind::Refused;
  std::uint8_t length = 0;
  std::array<std::uint8_t, 3> bytes{};

  std::string_view Bytes() const { return {reinterpret_cast<const char*>(bytes.data()), length}; }
};

// The character typed after the byte `previous` (none at the start of a text).
TypedCharacter Type(std::optional<std::uint8_t> previous, char32_t character);

// A character of a text that the rules refuse.
struct Refusal {
  std::size_t index = 0;   // in characters from the start of the text, from 0
  char32_t character = 0;  // utf8::kInvalid for a byte that starts no UTF-8 character
  std::uint8_t byte = 0;   // that byte, when character is utf8::kInvalid
};

struct BankText {
  std::string bytes;  // CP437
  // Without substitution the first refused character, and `bytes` only holds
  // the text before it; with substitution every one, each a `?` in `bytes`.
  std::vector<Refusal> refusals;
};

// UTF-8 text (malformed bytes included) by the rules above.
BankText ToBankText(std::string_view utf8, bool substitute);

}  // namespace morva::text
