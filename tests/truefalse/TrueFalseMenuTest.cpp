/*
 * Checks the true/false menu by the screen it leaves, row by row, with the colours and cursor
 * position that the functions it calls start from. The menu loops over keys: a function's digit
 * runs it and comes back to a freshly drawn menu, 5 returns, and keys without a meaning bring the
 * same menu again. Apart from the one that types 5, runs therefore end when the queued keys run
 * out.
 */
#include "truefalse/TrueFalseMenu.h"

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class TrueFalseMenuTest : public ConsoleTest {
 protected:
  TrueFalseMenuTest() {
    // As the main menu leaves them.
    console_.SetBackground(LightGrey);
    console_.SetTextColour(DarkGrey);
  }

  void ExpectMenu() {
    const std::string blank = "║" + std::string(77, ' ') + "║";
    // The text must be ASCII and at most 77 characters: size() counts bytes, and the subtraction
    // is unsigned.
    auto item = [](const std::string& text) { return "║" + text + std::string(77 - text.size(), ' ') + "║"; };
    const std::string ruler = item("    " + std::string(70, '=') + "   ");
    const std::string rows[] = {
        "╔" + Glyphs("═", 77) + "╗",
        "║" + std::string(22, ' ') + "MORVABANK - TRUE & FALSE" + std::string(31, ' ') + "║",
        blank, blank, blank, blank,
        item("    1,  ENTER NEW QUESTION(S) INTO MORVA"),
        blank,
        item("    2,  TEST GENERATOR"),
        blank,
        item("    3,  TEST GENERATOR IN FAST PRINTING MODE"),
        blank,
        item("    4,  PRINT THE LIST OF QUESTIONS IN MORVA"),
        blank,
        item("    5,  EXIT TO THE MAIN MENU"),
        blank, blank,
        ruler,
        item("      CAUTION : IF YOU HAD NEVER ENTER ANY QUESTION INTO THE MORVA BEFORE,"),
        item("                DO NOT CHOOSE \"2\", \"3\" OR \"4\" !!!"),
        ruler,
        blank,
        "╚" + Glyphs("═", 77) + "╝",
        "", "",
    };
    // Rows count from 1 and the array from 0; its last two entries are the empty rows below the
    // frame.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
    EXPECT_EQ(TextColourAt(1, 1), White);
    EXPECT_EQ(TextColourAt(5, 7), White);
    EXPECT_EQ(TextColourAt(79, 23), White);
    EXPECT_EQ(TextColourAt(23, 2), White);
    // Column 1 is the frame and 22 spaces follow, so the 24 characters of the title take columns
    // 24 to 47.
    for (int column = 24; column <= 47; ++column) EXPECT_EQ(TextColourAt(column, 2), Cyan) << column;
    EXPECT_EQ(TextColourAt(48, 2), White);
    EXPECT_EQ(BackgroundAt(80, 1), LightGrey);
    EXPECT_EQ(BackgroundAt(1, 25), LightGrey);
    // What the functions inherit: cyan, the cursor on row 3 after the title.
    EXPECT_EQ(console_.screen().textColour(), Cyan);
    EXPECT_EQ(console_.screen().column(), 1);
    EXPECT_EQ(console_.screen().row(), 3);
  }
};

TEST_F(TrueFalseMenuTest, FrameOfTwentyThreeRowsWithTheTitleInCyan) {
  ASSERT_EQ(Run([](Console& c) { TrueFalseMenu(c); }).kind, RunResult::WaitingForKey);
  ExpectMenu();
}

TEST_F(TrueFalseMenuTest, KeysThatDoNotActRedrawTheMenuAndFiveReturns) {
  terminal_.Type("60x\x1b\r ");
  terminal_.Extended(59);  // F1: a zero and ';', both ignored
  ASSERT_EQ(Run([](Console& c) { TrueFalseMenu(c); }).kind, RunResult::WaitingForKey);
  // The whole script must be consumed: returning early would leave keys unread.
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();

  terminal_.Type("5");
  ASSERT_EQ(Run([](Console& c) { TrueFalseMenu(c); }).kind, RunResult::Returned);
  EXPECT_TRUE(printer_.bytes().empty());
  EXPECT_FALSE(FileExists("tfquest.dat"));
  // The generator leaves an answer file even without a bank, so its absence shows that it was not
  // run.
  EXPECT_FALSE(FileExists("answer.dat"));
}

// One script drives both functions, so the second is chosen from the menu drawn after the first.
TEST_F(TrueFalseMenuTest, EachFunctionReturnsToAFreshlyDrawnMenu) {
  // 4: the listing with no bank (no-data screen, a key); 1: the entry, "Y",
  // an empty question saved as false, then "Q".
  terminal_.Type("4 ");
  terminal_.Type("1y\rfnq");
  ASSERT_EQ(Run([](Console& c) { TrueFalseMenu(c); }).kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();
  EXPECT_EQ(ReadFile("tfquest.dat"), "");
}

}  // namespace
}  // namespace morva::test
