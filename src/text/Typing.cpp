/*
 * Turns Unicode characters into the CP437 bytes of a bank text. Type decides what a single
 * character does, given the byte before it, and ToBankText applies it along a UTF-8 string. Type
 * changes nothing itself: its result tells the caller whether to append bytes, replace the last
 * one or refuse the character.
 */
#include "text/Typing.h"

#include "text/Cp437.h"
#include "text/Utf8.h"

namespace morva::text {
namespace {

struct Fold {
  char32_t character;
  std::string_view plain;
};

// A plain form may have at most three bytes, the size of TypedCharacter::bytes, which Type fills
// without a check.
constexpr Fold kFolds[] = {
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},  {0x201B, "'"},   //
    {0x201C, "\""},  {0x201D, "\""}, {0x201E, "\""}, {0x201F, "\""},  //
    {0x2010, "-"},   {0x2011, "-"},  {0x2012, "-"},  {0x2013, "-"},   //
    {0x2014, "-"},   {0x2015, "-"},  {0x2212, "-"},                   //
    {0x2026, "..."},                                                  //
    {0x2007, " "},   {0x202F, " "},                                   //
    {0x2192, "->"},                                                   //
};
constexpr char32_t kFoldsFrom = 0x2000;  // every folded character lies beyond

// Base letter, combining accent, the accented letter: every accented letter
// of CP437 that has a canonical decomposition.
struct Composition {
  char32_t base;
  char32_t accent;
  char32_t letter;
};

// kGrave and kCedilla are the lowest and highest accents here and also bound the range test in
// Type. An accent outside them needs that test widened.
constexpr char32_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kDiaeresis = 0x0308,
                   kRing = 0x030A, kCedilla = 0x0327;

// Each letter must exist in CP437, because Type stores the result of FromUnicode as a byte without
// testing for -1.
constexpr Composition kCompositions[] = {
    {'a', kGrave, 0xE0},      {'e', kGrave, 0xE8},      {'i', kGrave, 0xEC},      {'o', kGrave, 0xF2},
    {'u', kGrave, 0xF9},      {'a', kAcute, 0xE1},      {'e', kAcute, 0xE9},      {'i', kAcute, 0xED},
    {'o', kAcute, 0xF3},      {'u', kAcute, 0xFA},      {'E', kAcute, 0xC9},      {'a', kCircumflex, 0xE2},
    {'e', kCircumflex, 0xEA}, {'i', kCircumflex, 0xEE}, {'o', kCircumflex, 0xF4}, {'u', kCircumflex, 0xFB},
    {'n', kTilde, 0xF1},      {'N', kTilde, 0xD1},      {'a', kDiaeresis, 0xE4},  {'e', kDiaeresis, 0xEB},
    {'i', kDiaeresis, 0xEF},  {'o', kDiaeresis, 0xF6},  {'u', kDiaeresis, 0xFC},  {'y', kDiaeresis, 0xFF},
    {'A', kDiaeresis, 0xC4},  {'O', kDiaeresis, 0xD6},  {'U', kDiaeresis, 0xDC},  {'a', kRing, 0xE5},
    {'A', kRing, 0xC5},       {'c', kCedilla, 0xE7},    {'C', kCedilla, 0xC7},
};

// Bytes that cannot stand inside a bank text: line ends and the end-of-file mark.
bool Storable(int byte) { return byte > 0 && byte != 10 && byte != 13 && byte != 26; }

TypedCharacter Single(TypedCharacter::Kind kind, int byte) {
  TypedCharacter typed;
  typed.kind = kind;
  typed.length = 1;
  typed.bytes[0] = static_cast<std::uint8_t>(byte);
  return typed;
}

}  // namespace

// The order matters: printable ASCII, then accents, then folds, then the CP437 table. What none of
// them takes is returned as a default TypedCharacter, whose kind is Refused.
TypedCharacter Type(std::optional<std::uint8_t> previous, char32_t character) {
  if (character >= 0x20 && character < 0x7F) return Single(TypedCharacter::Kind::Direct, static_cast<int>(character));
  if (previous && character >= kGrave && character <= kCedilla) {
    // The table holds code points, so the byte before is turned back into one. For U+0301 after
    // "e" the row with 0xE9 matches, and its byte replaces the "e". A second accent finds no row,
    // since the bases are all plain letters.
    const char32_t base = cp437::ToUnicode(*previous);
    for (const Composition& c : kCompositions) {
      if (c.base == base && c.accent == character) {
        return Single(TypedCharacter::Kind::Composed, cp437::FromUnicode(c.letter));
      }
    }
  }
  // Folding has to come before the CP437 lookup: the arrow U+2192 has byte 26 there, which
  // Storable would refuse.
  if (character >= kFoldsFrom) {
    for (const Fold& fold : kFolds) {
      if (fold.character != character) continue;
      TypedCharacter typed;
      typed.kind = TypedCharacter::Kind::Folded;
      typed.length = static_cast<std::uint8_t>(fold.plain.size());
      for (std::size_t i = 0; i < fold.plain.size(); ++i) typed.bytes[i] = static_cast<std::uint8_t>(fold.plain[i]);
      return typed;
    }
  }
  const int byte = cp437::FromUnicode(character);
  // Storable also turns down 0 and the -1 of a character that CP437 lacks.
  if (Storable(byte)) return Single(TypedCharacter::Kind::Direct, byte);
  return {};
}

BankText ToBankText(std::string_view utf8, bool substitute) {
  BankText result;
  result.bytes.reserve(utf8.size());
  std::size_t index = 0;
  // `index` counts characters of the input, not bytes. It is raised in the loop header so that the
  // ASCII shortcut counts too, and a combining accent takes an index of its own.
  for (std::size_t pos = 0; pos < utf8.size(); ++index) {
    // Next moves `pos`, but a refusal reports the byte the character began with.
    const std::size_t start = pos;
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead >= 0x20 && lead < 0x7F) {  // most of every text: ASCII maps to itself
      result.bytes.push_back(static_cast<char>(lead));
      ++pos;
      continue;
    }
    const char32_t character = utf8::Next(utf8, pos);
    TypedCharacter typed;
    // A malformed byte skips Type, and `typed` keeps its default kind, Refused.
    if (character != utf8::kInvalid) {
      std::optional<std::uint8_t> previous;
      if (!result.bytes.empty()) previous = static_cast<std::uint8_t>(result.bytes.back());
      typed = Type(previous, character);
    }
    switch (typed.kind) {
      // The text cannot be empty here, since Type composes only when it is given a previous byte.
      case TypedCharacter::Kind::Composed: result.bytes.back() = static_cast<char>(typed.bytes[0]); break;
      case TypedCharacter::Kind::Direct:
      case TypedCharacter::Kind::Folded: result.bytes.append(typed.Bytes()); break;
      case TypedCharacter::Kind::Refused:
        result.refusals.push_back({index, character, static_cast<std::uint8_t>(utf8[start])});
        // Without substitution the first refusal ends the work, and `bytes` holds just the text
        // before it.
        if (!substitute) return result;
        result.bytes.push_back('?');
        break;
    }
  }
  return result;
}

}  // namespace morva::text
