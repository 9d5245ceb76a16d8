/*
 * Checks a text screen of 80 columns by 25 rows, addressed from 1 as column then row. Writing
 * moves the cursor on, wraps after column 80 and scrolls when it would pass row 25. Each test
 * fills a screen of its own and reads back the cursor, single cells or whole rows.
 */
#include <gtest/gtest.h>

#include "console/screen/ScreenBuffer.h"

namespace morva {
namespace {

TEST(ScreenBuffer, CharacterInColumn80MovesToNextRowAndLineEndAddsOneMore) {
  ScreenBuffer screen;
  screen.MoveTo(1, 8);
  // The 80th character already wraps the cursor to row 9, so the NewLine after it goes to row 10.
  screen.Write(std::string(80, '-'));
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.row(), 9);
  screen.NewLine();
  EXPECT_EQ(screen.row(), 10);
}

TEST(ScreenBuffer, MovingPastRow25ScrollsAndBlanksBottomRowInCurrentBackground) {
  ScreenBuffer screen;
  screen.SetBackground(7);
  screen.Clear();
  screen.Write("first");
  screen.MoveTo(1, 25);
  screen.SetTextColour(4);
  screen.SetBackground(1);
  screen.Write("last");
  screen.NewLine();
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.RowBytes(24).substr(0, 4), "last");
  EXPECT_EQ(screen.RowBytes(1).substr(0, 5), std::string(5, ' '));  // "first" scrolled off
  // The blank row takes the background set last, 1, not the 7 that Clear used.
  EXPECT_EQ(screen.at(1, 25).bg, 1);
  EXPECT_EQ(screen.scrolls(), 1u);
}

TEST(ScreenBuffer, WritingTheLastCellScrollsAtOnce) {
  ScreenBuffer screen;
  screen.MoveTo(80, 25);
  screen.Write("x");
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.at(80, 24).ch, 'x');
}

TEST(ScreenBuffer, ControlBytesAreGlyphsNotMoves) {
  ScreenBuffer screen;
  // The five bytes, line end and escape included, each take a cell: column 1 becomes 6.
  screen.Write(std::string("a\r\nb\x1b", 5));
  EXPECT_EQ(screen.column(), 6);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.at(2, 1).ch, '\r');
  EXPECT_EQ(screen.RowText(1).rfind("a\u266A\u25D9b", 0), 0u);
}

TEST(ScreenBuffer, ClearFillsInCurrentColoursAndHomesCursor) {
  ScreenBuffer screen;
  screen.MoveTo(10, 10);
  screen.SetBackground(7);
  screen.SetTextColour(15);
  screen.Clear();
  EXPECT_EQ(screen.column(), 1);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.at(80, 25), (Cell{' ', 15, 7}));
}

}  // namespace
}  // namespace morva
