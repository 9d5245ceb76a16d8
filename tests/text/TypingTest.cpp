/*
 * Checks how Unicode characters become the CP437 bytes a bank stores. Type judges one character,
 * given the byte before it, as direct, composed, folded or refused; ToBankText converts a whole
 * UTF-8 text and records what it refused. The last test takes the byte values 1 to 255 through
 * their glyphs and back.
 */
#include <gtest/gtest.h>

#include "text/Cp437.h"
#include "text/Typing.h"
#include "text/Utf8.h"

namespace morva::text {
namespace {

using Kind = TypedCharacter::Kind;

struct Typed {
  const char* what;
  // The byte standing before the character, which a combining accent needs to compose with;
  // without one the accent is refused.
  std::optional<std::uint8_t> previous;
  char32_t character;
  Kind kind;
  std::string bytes;
};

class TypingRules : public ::testing::TestWithParam<Typed> {};

TEST_P(TypingRules, GiveTheBytesOfTheBank) {
  const Typed& t = GetParam();
  const TypedCharacter typed = Type(t.previous, t.character);
  EXPECT_EQ(typed.kind, t.kind) << t.what;
  EXPECT_EQ(typed.Bytes(), t.bytes) << t.what;
}

// A composed result stands for letter and accent together: e and U+0301 give the single byte 82.
// Bytes 10, 13 and 26 have a meaning of their own in the bank, so the glyphs of 10 and 13 are
// refused and that of 26 is folded to "->".
INSTANTIATE_TEST_SUITE_P(Table, TypingRules, ::testing::Values(
    Typed{"ascii", std::nullopt, 'a', Kind::Direct, "a"},
    Typed{"e acute", 'x', 0xE9, Kind::Direct, "\x82"},
    Typed{"sharp s", std::nullopt, 0xDF, Kind::Direct, "\xE1"},
    Typed{"box drawing", std::nullopt, 0x2554, Kind::Direct, "\xC9"},
    Typed{"glyph of byte 1", std::nullopt, 0x263A, Kind::Direct, "\x01"},
    Typed{"glyph of byte 127", std::nullopt, 0x2302, Kind::Direct, "\x7F"},
    Typed{"no-break space is byte 255", std::nullopt, 0xA0, Kind::Direct, "\xFF"},
    Typed{"e + acute", 'e', 0x0301, Kind::Composed, "\x82"},
    Typed{"E + acute", 'E', 0x0301, Kind::Composed, "\x90"},
    Typed{"n + tilde", 'n', 0x0303, Kind::Composed, "\xA4"},
    Typed{"C + cedilla", 'C', 0x0327, Kind::Composed, "\x80"},
    Typed{"A + ring", 'A', 0x030A, Kind::Composed, "\x8F"},
    Typed{"y + diaeresis", 'y', 0x0308, Kind::Composed, "\x98"},
    Typed{"right single quote", std::nullopt, 0x2019, Kind::Folded, "'"},
    Typed{"low double quote", 'a', 0x201E, Kind::Folded, "\""},
    Typed{"em dash", std::nullopt, 0x2014, Kind::Folded, "-"},
    Typed{"minus sign", std::nullopt, 0x2212, Kind::Folded, "-"},
    Typed{"ellipsis", std::nullopt, 0x2026, Kind::Folded, "..."},
    Typed{"narrow no-break space", std::nullopt, 0x202F, Kind::Folded, " "},
    Typed{"right arrow: byte 26 would end the bank", std::nullopt, 0x2192, Kind::Folded, "->"},
    Typed{"euro", std::nullopt, 0x20AC, Kind::Refused, ""},
    Typed{"oe ligature", std::nullopt, 0x0153, Kind::Refused, ""},
    Typed{"glyph of byte 10 would end the line", std::nullopt, 0x25D9, Kind::Refused, ""},
    Typed{"glyph of byte 13 would end the line", std::nullopt, 0x266A, Kind::Refused, ""},
    Typed{"control character", std::nullopt, 0x1B, Kind::Refused, ""},
    Typed{"accent at the start", std::nullopt, 0x0301, Kind::Refused, ""},
    Typed{"accent after a letter CP437 has no accented form of", 'x', 0x0301, Kind::Refused, ""},
    Typed{"a + tilde: CP437 lacks it", 'a', 0x0303, Kind::Refused, ""},
    Typed{"a second accent", 0x82, 0x0301, Kind::Refused, ""},
    Typed{"cyrillic", std::nullopt, 0x0414, Kind::Refused, ""}));

TEST(BankText, StopsAtTheFirstRefusalOrSubstitutesEvery) {
  const std::string text = "\u201cDeutsch\u201d \u2013 c\u0153ur \u20ac5";
  const BankText plain = ToBankText(text, false);
  EXPECT_EQ(plain.bytes, "\"Deutsch\" - c");
  ASSERT_EQ(plain.refusals.size(), 1u);
  // The index counts characters, not bytes: the opening quote is 0, the dash 10 and the c 12, so œ
  // is 13 although quotes and dash take three bytes each in UTF-8.
  EXPECT_EQ(plain.refusals[0].index, 13u);
  EXPECT_EQ(plain.refusals[0].character, 0x153u);

  // Substitution writes one "?" per refusal and goes on, so the euro sign at index 17 is reported
  // too.
  const BankText substituted = ToBankText(text, true);
  EXPECT_EQ(substituted.bytes, "\"Deutsch\" - c?ur ?5");
  ASSERT_EQ(substituted.refusals.size(), 2u);
  EXPECT_EQ(substituted.refusals[1].index, 17u);
  EXPECT_EQ(substituted.refusals[1].character, 0x20ACu);
}

TEST(BankText, ComposesAndRefusesMalformedBytes) {
  EXPECT_EQ(ToBankText("Cafe\u0301 Nin\u0303o", false).bytes, "Caf\x82 Ni\xA4o");
  const BankText malformed = ToBankText("a\xE9z", true);
  // E9 announces a three-byte sequence that z cannot continue, so E9 alone is refused and z is
  // still read as itself.
  EXPECT_EQ(malformed.bytes, "a?z");
  ASSERT_EQ(malformed.refusals.size(), 1u);
  EXPECT_EQ(malformed.refusals[0].index, 1u);
  EXPECT_EQ(malformed.refusals[0].character, utf8::kInvalid);
  EXPECT_EQ(malformed.refusals[0].byte, 0xE9);
}

TEST(BankText, EveryStorableByteComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string glyph;
    utf8::Append(glyph, cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
    const BankText text = ToBankText(glyph, false);
    // With substitution off, the glyphs of 10 and 13 leave the result empty and that of 26 gives
    // "->", so these three cannot come back as themselves.
    if (byte == 10 || byte == 13 || byte == 26) {
      EXPECT_NE(text.bytes, std::string(1, static_cast<char>(byte))) << byte;
    } else {
      EXPECT_EQ(text.bytes, std::string(1, static_cast<char>(byte))) << byte;
    }
  }
}

}  // namespace
}  // namespace morva::text
