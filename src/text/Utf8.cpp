/*
 * Decodes, checks and writes UTF-8. Next does the strict decoding, and both IsValid and
 * IsMultibyteText walk a text with it, stopping at the first kInvalid.
 */
#include "text/Utf8.h"

namespace morva::utf8 {

int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Returned for continuation bytes, for 0xC0 and 0xC1, which could only begin overlong forms, and
  // for 0xF5 upwards, which would pass U+10FFFF.
  return 0;
}

// `pos` must lie inside `bytes`. Each failure moves it by one byte only, so the bytes after a bad
// lead are read afresh: C3 41 gives kInvalid and then "A".
char32_t Next(std::string_view bytes, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(pos);
  const int length = SequenceLength(lead);
  if (length == 1) {
    ++pos;
    return lead;
  }
  if (length == 0) {
    ++pos;
    return kInvalid;
  }
  // The smallest code point of each length: a shorter one is overlong.
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  const char32_t least = kLeast[length];
  // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for lengths 2, 3 and
  // 4.
  char32_t cp = lead & (0x7F >> length);
  if (pos + static_cast<std::size_t>(length) > bytes.size()) {
    ++pos;
    return kInvalid;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    // Six bits are added per byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kInvalid;
  }
  pos += static_cast<std::size_t>(length);
  return cp;
}

bool IsValid(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (Next(bytes, pos) == kInvalid) return false;
  }
  return true;
}

bool IsMultibyteText(std::string_view bytes) {
  // Plain ASCII and empty text give false although they are valid, as does text with a malformed
  // byte after good multibyte characters.
  bool multibyte = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) >= 0x80) multibyte = true;
    if (Next(bytes, pos) == kInvalid) return false;
  }
  return multibyte;
}

// `cp` is not checked, so the caller must pass a code point that UTF-8 can hold. U+00E9 becomes C3
// A9.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace morva::utf8
