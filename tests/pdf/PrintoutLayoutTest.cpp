/*
 * Printouts are laid out in memory and compared with the expected pages, with no PDF made. Bytes
 * go into PrintoutReader, which splits them into lines and decodes them; Paginator wraps the lines
 * and places them on pages; PageRecorder collects the result as a PageSink. Lay joins the three
 * for the tests below and runs each input twice, in one block and byte by byte. The tables cover
 * page breaks and encodings, and the last test covers very long lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/Pagination.h"
#include "pdf/PrintoutReader.h"

namespace morva::pdf {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// Pages as rows of text, each page checked to be filled from the top and
// numbered in turn.
class PageRecorder final : public PageSink {
 public:
  void ShowRow(int row, std::string_view text) override {
    // Rows count from 0 on each page, so the next row number equals the number of rows already
    // held.
    EXPECT_EQ(row, static_cast<int>(current_.size())) << "rows are filled from the top";
    current_.emplace_back(text);
  }
  void EndPage(int number) override {
    // Pages count from 1, unlike rows.
    EXPECT_EQ(number, static_cast<int>(pages_.size()) + 1);
    pages_.push_back(std::move(current_));
    // A moved-from vector is valid but its contents are unspecified, so it is cleared before the
    // next page begins.
    current_.clear();
  }
  // Hands the pages over and gives up the recorder's own, so it is called once, after Finish. Rows
  // without an EndPage would otherwise be lost silently, hence the check.
  Pages Take() {
    EXPECT_TRUE(current_.empty()) << "rows left on a page that never ended";
    return std::move(pages_);
  }

 private:
  Pages pages_;
  std::vector<std::string> current_;
};

// The pages of a printout fed whole, and fed again a byte at a time: where
// the input's blocks end must change nothing.
Pages Lay(std::string_view input, int rowsPerPage) {
  PageRecorder whole;
  Paginator wholePaginator(rowsPerPage, whole);
  PrintoutReader wholeReader(wholePaginator);
  wholeReader.Feed(input);
  // Brings out what is still held back, such as a last line without a line end, and ends the last
  // page.
  wholeReader.Finish();

  PageRecorder bytes;
  Paginator bytePaginator(rowsPerPage, bytes);
  PrintoutReader byteReader(bytePaginator);
  // The view points at a loop variable that is gone after the turn, so the reader has to copy
  // whatever it keeps between calls.
  for (const char c : input) byteReader.Feed(std::string_view(&c, 1));
  byteReader.Finish();

  Pages pages = whole.Take();
  EXPECT_EQ(bytes.Take(), pages) << "fed a byte at a time";
  return pages;
}

struct LayoutCase {
  const char* name;
  std::string input;
  int rowsPerPage;
  // An empty inner list is an empty page, as two form feeds in a row produce.
  Pages pages;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PutsTheRowsOnTheirPages) { EXPECT_EQ(Lay(GetParam().input, GetParam().rowsPerPage), GetParam().pages); }

// Rows of a question: a spacer line of two blanks, then its text.
INSTANTIATE_TEST_SUITE_P(Printouts, Layout, ::testing::Values(
    LayoutCase{"line ends", "crlf\r\nlf\ncr\rcr cr lf\r\r\nlast", 9, {{"crlf", "lf", "cr", "cr cr lf", "", "last"}}},
    LayoutCase{"a question that does not fit starts the next page",
               "Heading\r\n  \r\n1, one\r\na\r\n  \r\n2, two\r\na\r\nb\r\n", 5,
               {{"Heading", "  ", "1, one", "a"}, {"  ", "2, two", "a", "b"}}},
    LayoutCase{"one blank is a spacer line too; three blanks are not",
               "  \r\n1\r\n \r\n2\r\n   \r\n", 3, {{"  ", "1"}, {" ", "2", "   "}}},
    LayoutCase{"a question that fills a page exactly stays on it",
               "  \r\n1\r\n2\r\n  \r\n3\r\n", 3, {{"  ", "1", "2"}, {"  ", "3"}}},
    LayoutCase{"a question taller than a page goes on where it stands",
               "x\r\n  \r\n1\r\n2\r\n3\r\n4\r\n  \r\n5\r\n", 3, {{"x", "  ", "1"}, {"2", "3", "4"}, {"  ", "5"}}},
    LayoutCase{"a question on an empty page is not moved", "  \r\n1\r\n2\r\n3\r\n", 3, {{"  ", "1", "2"}, {"3"}}},
    LayoutCase{"rows past a page go on to the next", "1\r\n2\r\n3\r\n", 2, {{"1", "2"}, {"3"}}},
    LayoutCase{"a form feed splits its line, and a line end right after it ends nothing",
               "a\fb\r\nc\r\n\f\r\nd\f", 9, {{"a"}, {"b", "c"}, {"d"}}},
    LayoutCase{"form feeds in a row leave an empty page", "a\r\n\f\fb\r\n", 9, {{"a"}, {}, {"b"}}},
    LayoutCase{"a form feed ends the question before it",
               "  \r\n1\r\n\fz\r\n  \r\n2\r\n", 2, {{"  ", "1"}, {"z"}, {"  ", "2"}}},
    LayoutCase{"a line end after a form feed is only the first", "a\f\r\n\r\nb\r\n", 9, {{"a"}, {"", "b"}}},
    LayoutCase{"nothing but line ends", "\r\n\r\n", 9, {{"", ""}}},
    LayoutCase{"a long line is wrapped at 80 glyphs, an exact one not",
               std::string(80, 'a') + "\r\n" + std::string(161, 'b') + "\r\n", 9,
               {{std::string(80, 'a'), std::string(80, 'b'), std::string(80, 'b'), "b"}}},
    LayoutCase{"a wrapped question counts every row",
               "  \r\n" + std::string(90, 'q') + "\r\n  \r\n" + std::string(100, 'r') + "\r\n", 4,
               {{"  ", std::string(80, 'q'), std::string(10, 'q')}, {"  ", std::string(80, 'r'), std::string(20, 'r')}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "line ends"
      // becomes "line_ends"; two names must not become equal this way. The cast matters because
      // isalnum is undefined for negative values.
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct GlyphCase {
  const char* name;
  std::string line;
  std::string glyphs;  // UTF-8
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, ReadEachLineInItsEncoding) {
  // The whole line is expected as one row, so a case must stay within 80 glyphs.
  EXPECT_EQ(Lay(GetParam().line + "\r\n", 9), (Pages{{GetParam().glyphs}}));
}

// Some literals are split, as in "\x9f" "e", because a hex escape would otherwise swallow the
// following hex digit. Strings holding a zero byte are given their length, or they would end
// there.
INSTANTIATE_TEST_SUITE_P(Lines, Glyphs, ::testing::Values(
    GlyphCase{"utf8", "Gr\xc3\xb6\xc3\x9f" "e caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xe2\x82\xac",
              "Größe café ┌─┐ €"},
    GlyphCase{"cp437", "Gr\x94\xe1" "e caf\x82 \xda\xc4\xbf", "Größe café ┌─┐"},
    // Valid UTF-8 throughout or not at all: one stray byte makes the whole line CP437.
    GlyphCase{"utf8 with a stray byte is cp437", "caf\xc3\xa9 \x82", "caf├⌐ é"},
    GlyphCase{"control bytes show their glyphs in both", std::string("\x01\x1b\x7f\x00 \xc3\xa9\x01", 8), "☺←⌂  é☺"},
    GlyphCase{"c1 controls and noncharacters in utf8", "\xc2\x9b" "31m \xef\xbf\xbe \xc3\xa9", "\ufffd31m \ufffd é"},
    GlyphCase{"cp437 control and high bytes", std::string("\x01\x1b\x7f\x00\xff", 5), "☺←⌂ \u00a0"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Lines longer than the reader decodes at once: the encoding holds for the
// whole line and no character is cut where the pieces meet.
TEST(LongLines, KeepTheirEncodingAndEveryGlyph) {
  // With 4095 single bytes in front, every two-byte letter starts at an odd offset, so a cut at an
  // even offset from 4096 on falls inside a letter.
  std::string utf8 = std::string(4095, 'a');  // the first two-byte letter straddles a piece
  std::string expected = utf8;
  for (int i = 0; i < 5000; ++i) {
    utf8 += "\xc3\xa9";
    expected += "é";
  }
  // The first 5000 bytes are valid in both encodings. Only the lone \x82 bytes after them show
  // that the line is CP437, so the choice cannot be made from the start of the line.
  std::string cp437 = std::string(5000, 'b') + std::string(5000, '\x82');
  // A page of 1000 rows holds both lines, so page breaks play no part.
  const Pages pages = Lay(utf8 + "\r\n" + cp437 + "\r\n", 1000);
  ASSERT_EQ(pages.size(), 1u);
  std::string utf8Rows;
  std::string cp437Rows;
  // 4095 + 5000 glyphs, rounded up to rows of 80: 114 rows, the last with 55 glyphs.
  const std::size_t utf8RowCount = (9095 + 79) / 80;
  // Joining the rows undoes the wrapping, so a lost, doubled or cut character shows as a
  // difference.
  for (std::size_t i = 0; i < pages[0].size(); ++i) (i < utf8RowCount ? utf8Rows : cp437Rows) += pages[0][i];
  EXPECT_EQ(utf8Rows, expected);
  std::string cp437Expected = std::string(5000, 'b');
  for (int i = 0; i < 5000; ++i) cp437Expected += "é";
  EXPECT_EQ(cp437Rows, cp437Expected);
  // The joined text does not show where rows were broken; the count does: 114 + 125 = 239.
  EXPECT_EQ(pages[0].size(), utf8RowCount + 10000 / 80);
}

}  // namespace
}  // namespace morva::pdf
