/*
 * Checks that a stored line is told apart as UTF-8 or CP437 and then converted both to UTF-8 text
 * and to the screen's bytes. One table feeds both conversions, so each row pins two results for
 * the same bytes.
 */
#include <gtest/gtest.h>

#include "text/StoredText.h"

namespace morva::text {
namespace {

struct Stored {
  const char* what;
  std::string bytes;
  std::string shown;  // as UTF-8
  std::string cp437;  // as the screen's bytes
};

class StoredLines : public ::testing::TestWithParam<Stored> {};

TEST_P(StoredLines, ShowAsTheirCharacters) {
  EXPECT_EQ(StoredTextAsUtf8(GetParam().bytes), GetParam().shown) << GetParam().what;
  EXPECT_EQ(StoredTextAsCp437(GetParam().bytes), GetParam().cp437) << GetParam().what;
}

// The choice is made for the whole line: C3 A9 alone gives é, but with 82 after it three CP437
// glyphs. Literals are split after some hex escapes because a following b or e would be read as a
// further hex digit.
INSTANTIATE_TEST_SUITE_P(Table, StoredLines, ::testing::Values(
    Stored{"CP437 accents and box drawing", "Caf\x82 \xC9\xCD\xBB \xE1", "Café ╔═╗ ß", "Caf\x82 \xC9\xCD\xBB \xE1"},
    Stored{"CP437 control bytes as glyphs", "\x1b[2J\x01\x7f", "←[2J☺⌂", "\x1b[2J\x01\x7f"},
    Stored{"no-break space", "a\xFF" "b", "a\u00A0b", "a\xFF" "b"},
    Stored{"a UTF-8 line", "Gr\xC3\xB6\xC3\x9F" "e caf\xC3\xA9 \xE2\x82\xAC", "Größe café €",
           "Gr\x94\xE1" "e caf\x82 ?"},
    Stored{"its control characters still as glyphs", "\x1b\xC3\xA9\x07\x7f", "←é•⌂", "\x1b\x82\x07\x7f"},
    Stored{"its glyphs of control bytes as those bytes", "\xE2\x98\xBA\xE2\x80\xA2\xC3\xA9", "☺•é", "\x01\x07\x82"},
    Stored{"its C1 controls as the replacement character", "\xC2\x9B" "2J \xC3\xA9", "\uFFFD2J é", "?2J \x82"},
    Stored{"one malformed byte makes it CP437", "\xC3\xA9\x82", "├⌐é", "\xC3\xA9\x82"},
    Stored{"ASCII alone is no sign of UTF-8", "plain", "plain", "plain"}));

}  // namespace
}  // namespace morva::text
