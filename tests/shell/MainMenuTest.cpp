/*
 * Plays keys into the title screen and the main menu and compares what they draw, cell by cell
 * where colours matter. The title screen answers with a bool that decides whether the menu starts
 * at all, so the first scripted key belongs to the title and the following ones to the menu. A
 * test that lets the script run dry stops at the waiting screen and inspects it there; one that
 * ends with a leaving key inspects what remains afterwards.
 */
#include "shell/MainMenu.h"

#include "app/Program.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class TitleAndMainMenu : public ConsoleTest {
 protected:
  // Keeps the answer of ShowTitleScreen beyond the run. A run that stops for want of a key does
  // not reach the assignment and leaves the old value.
  bool title_ = false;
  RunResult RunTitle() {
    return Run([&](Console& c) { title_ = ShowTitleScreen(c); });
  }
  RunResult RunProgram() {
    return Run([&](Console& c) {
      if (ShowTitleScreen(c)) MainMenu(c, MainMenuEntries());
    });
  }
};

TEST_F(TitleAndMainMenu, TitleScreenIsDrawnAsTheFrameTheBoxAndTheLogotype) {
  ASSERT_EQ(RunTitle().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(1), Padded("╔" + Glyphs("═", 77) + "╗"));
  // A box-drawing character takes three bytes in UTF-8, so this compares the first column alone.
  EXPECT_EQ(Row(9).substr(0, 3), "╠");
  EXPECT_EQ(Row(10), Padded("║" + std::string(77, ' ') + "║"));
  EXPECT_EQ(Row(12), Padded("║   ┌" + Glyphs("─", 67) + "┐     ║"));
  EXPECT_EQ(Row(13), Padded("║   │" + std::string(67, ' ') + "├──┐  ║"));
  EXPECT_EQ(Row(16), Padded("║   │" + std::string(67, ' ') + "│  │  ║"));
  EXPECT_EQ(Row(19), Padded("║   └──┬" + Glyphs("─", 64) + "┘  │  ║"));
  EXPECT_EQ(Row(20), Padded("║      └" + Glyphs("─", 67) + "┘  ║"));
  // RowBytes holds one byte per column, so offset 19 is column 20. The 44 characters end in column
  // 63, and the 15 blanks checked next reach column 78, just before the border.
  EXPECT_EQ(RowBytes(22).substr(19, 44), "  Press any key to continue, or \"Q\" to exit:");
  EXPECT_EQ(RowBytes(22).substr(63, 15), std::string(15, ' '));
  EXPECT_EQ(Row(24).substr(0, 3), "╚");
  EXPECT_EQ(console_.screen().row(), 23);
  EXPECT_EQ(console_.screen().column(), 1);

  // Colours: white frame on light grey; column 80 and row 25 keep the start-up colours.
  EXPECT_EQ(TextColourAt(1, 1), White);
  EXPECT_EQ(BackgroundAt(1, 1), LightGrey);
  EXPECT_EQ(BackgroundAt(80, 1), Black);
  EXPECT_EQ(BackgroundAt(1, 25), Black);
  EXPECT_EQ(TextColourAt(21, 22), Brown);
  EXPECT_EQ(RowBytes(6).substr(54, 7), "V 1.0s ");
  EXPECT_EQ(TextColourAt(55, 6), Red);
  EXPECT_EQ(BackgroundAt(55, 6), LightGrey);

  // The logotype: red blocks only within rows 3 to 8 and columns 7 to 50.
  int blocks = 0;
  // Walks the whole screen instead of the logotype's area, so that a stray red cell anywhere
  // fails.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (BackgroundAt(column, row) != Red) continue;
      ++blocks;
      EXPECT_TRUE(row >= 3 && row <= 8 && column >= 7 && column <= 50) << column << "," << row;
      EXPECT_EQ(TextColourAt(column, row), Red);
    }
  }
  // The loop would also pass with no red cell at all; this asks for a good part of the 6 by 44 =
  // 264 cells.
  EXPECT_GT(blocks, 100);
}

TEST_F(TitleAndMainMenu, QAtTheTitleEndsWithAClearedScreen) {
  for (const char* key : {"q", "Q"}) {
    terminal_.Type(key);
    ASSERT_EQ(RunTitle().kind, RunResult::Returned);
    EXPECT_FALSE(title_);
    EXPECT_EQ(Row(1), Padded(""));
    EXPECT_EQ(BackgroundAt(1, 1), LightGrey);
  }
}

TEST_F(TitleAndMainMenu, AnyOtherKeyShowsTheMainMenuAndFiveEndsLeavingItVisible) {
  terminal_.Type("x");
  terminal_.Type("5");
  ASSERT_EQ(RunProgram().kind, RunResult::Returned);
  EXPECT_EQ(Row(2), Padded("║                         ┌─────────────────────────┐                         ║"));
  EXPECT_EQ(Row(3), Padded("║                         │     M A I N  M E N U    │                         ║"));
  EXPECT_EQ(Row(4), Padded("║                         └─────────────────────────┘                         ║"));
  EXPECT_EQ(Row(7), Padded("║    1,  MULTIPLE CHOICE                                                      ║"));
  EXPECT_EQ(Row(9), Padded("║    2,  TRUE and FALSE                                                       ║"));
  EXPECT_EQ(Row(11), Padded("║    3,  HEADER MAKER                                                         ║"));
  // The entries sit on every second row from 7 on; row 13, between 3 and 5, stays empty because
  // there is no entry 4.
  EXPECT_EQ(Row(13), Padded("║" + std::string(77, ' ') + "║"));
  EXPECT_EQ(Row(15), Padded("║    5,  EXIT TO DOS                                                          ║"));
  EXPECT_EQ(Row(24).substr(0, 3), "╚");
  EXPECT_EQ(Row(25), Padded(""));
  EXPECT_EQ(TextColourAt(33, 3), DarkGrey);
  EXPECT_EQ(TextColourAt(2, 7), White);
  // On the title screen the cells outside the frame stay black; the menu turns them grey as well.
  EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
  EXPECT_EQ(console_.screen().row(), 4) << "the title's line end leaves the cursor on row 4";
}

TEST_F(TitleAndMainMenu, KeysThatDoNotActRedrawTheMenu) {
  terminal_.Type(" ");
  // The space before this was taken by the title. The 4 belongs with the ignored keys, as the menu
  // has no such entry.
  terminal_.Type("4067z\x1b\r");
  ASSERT_EQ(RunProgram().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(3), Padded("║                         │     M A I N  M E N U    │                         ║"));
  EXPECT_TRUE(printer_.bytes().empty());
}

TEST_F(TitleAndMainMenu, SecondCharacterOfATwoCharacterKeyIsTheMenusFirstKey) {
  // The title takes the 0 as its any key and reads no further, so the menu gets code 49, the digit
  // "1", and opens the multiple-choice menu.
  terminal_.Extended(49);  // Alt+N: 0, then "1"
  ASSERT_EQ(RunProgram().kind, RunResult::WaitingForKey);
  // Three bytes of border, 22 blanks and the 27 letters of the title.
  EXPECT_EQ(Row(2).substr(0, 3 + 22 + 27), "║                      MORVABANK - MULTIPLE CHOICE");
}

TEST_F(TitleAndMainMenu, EachEntryLeadsToItsFunctionAndBackToAFreshMenu) {
  terminal_.Type("x");
  terminal_.Type("25");   // true/false menu and back
  terminal_.Type("15");   // multiple-choice menu and back
  terminal_.Type("30");   // header maker, no lines
  terminal_.Type("5");
  ASSERT_EQ(RunProgram().kind, RunResult::Returned);
  EXPECT_EQ(Row(3), Padded("║                         │     M A I N  M E N U    │                         ║"));
  // Together with the return on the last "5", this shows that no function took a key too many or
  // too few.
  EXPECT_TRUE(terminal_.scriptDone());
}

}  // namespace
}  // namespace morva::test
