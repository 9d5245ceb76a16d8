/*
 * Converts stored bank text to UTF-8 or to CP437. Both ways rely on ForEachStoredCharacter, which
 * settles the encoding once for the whole text, so one malformed byte makes all of it count as
 * CP437.
 */
#include "text/StoredText.h"

namespace morva::text {

char32_t ShownUtf8Character(char32_t character) {
  if (character < 0x20 || character == 0x7F) return cp437::ToUnicode(static_cast<std::uint8_t>(character));
  if ((character >= 0x80 && character < 0xA0) || character == 0xFFFE || character == 0xFFFF) return 0xFFFD;
  return character;
}

void AppendStoredText(std::string& out, std::string_view stored) {
  ForEachStoredCharacter(stored, [&out](char32_t character) { utf8::Append(out, character); });
}

std::string StoredTextAsUtf8(std::string_view stored) {
  std::string out;
  // Room for half as much again is only an estimate; the string still grows if glyphs need more.
  out.reserve(stored.size() + stored.size() / 2);
  AppendStoredText(out, stored);
  return out;
}

std::string StoredTextAsCp437(std::string_view stored) {
  // Already CP437, so the bytes are returned unchanged, control bytes included.
  if (!utf8::IsMultibyteText(stored)) return std::string(stored);
  std::string out;
  out.reserve(stored.size());
  ForEachStoredCharacter(stored, [&out](char32_t character) {
    const int byte = cp437::FromUnicode(character);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  });
  return out;
}

}  // namespace morva::text
