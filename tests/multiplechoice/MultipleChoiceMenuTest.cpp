/*
 * Scripted keys drive MultipleChoiceMenu, and the tests look at what is left on the screen, the
 * printer and the disk. A run ends as WaitingForKey when the script is used up, or as Returned
 * when key 5 leaves the menu. ExpectMenu holds the full picture of the menu and is called after a
 * run that stopped waiting, so leftovers of an earlier screen would show up as differences.
 */
#include "multiplechoice/MultipleChoiceMenu.h"

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class MultipleChoiceMenuTest : public ConsoleTest {
 protected:
  MultipleChoiceMenuTest() {
    // As the main menu leaves them.
    console_.SetBackground(LightGrey);
    console_.SetTextColour(DarkGrey);
  }

  RunResult RunMenu() {
    return Run([](Console& c) { MultipleChoiceMenu(c); });
  }

  void ExpectMenu() {
    const std::string blank = "║" + std::string(77, ' ') + "║";
    // Pads to the 77 columns between the borders. size() counts bytes, so the text has to be ASCII
    // and at most 77 long; anything longer would make the subtraction wrap around.
    auto item = [](const std::string& text) { return "║" + text + std::string(77 - text.size(), ' ') + "║"; };
    // 4 + 70 + 3 is already 77, so item adds only the borders here.
    const std::string ruler = item("    " + std::string(70, '=') + "   ");
    const std::string rows[] = {
        "╔" + Glyphs("═", 77) + "╗",
        "║" + std::string(22, ' ') + "MORVABANK - MULTIPLE CHOICE" + std::string(28, ' ') + "║",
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
        item("                DO NOT CHOOSE FUNCTION \"2\", \"3\" OR \"4\" !!!"),
        ruler,
        blank, blank,
        "╚" + Glyphs("═", 77) + "╝",
        "",
    };
    // Screen rows count from 1 and the array from 0. The empty 25th entry requires the row under
    // the frame to be blank.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
    EXPECT_EQ(TextColourAt(1, 1), White);
    EXPECT_EQ(TextColourAt(5, 19), White);
    EXPECT_EQ(TextColourAt(79, 24), White);
    EXPECT_EQ(TextColourAt(23, 2), White);
    // The border and 22 blanks take columns 1 to 23, so the 27 characters of the title stand in 24
    // to 50. The cells on both sides, 23 and 51, must still be white.
    for (int column = 24; column <= 50; ++column) EXPECT_EQ(TextColourAt(column, 2), Cyan) << column;
    EXPECT_EQ(TextColourAt(51, 2), White);
    for (int row = 1; row <= 25; ++row) {
      // Column 80 lies outside the 79-column frame, so this also covers the background beside it.
      EXPECT_EQ(BackgroundAt(1, row), LightGrey) << row;
      EXPECT_EQ(BackgroundAt(80, row), LightGrey) << row;
    }
    // What the functions inherit: cyan, the cursor on row 3 after the title.
    EXPECT_EQ(console_.screen().textColour(), Cyan);
    EXPECT_EQ(console_.screen().column(), 1);
    EXPECT_EQ(console_.screen().row(), 3);
  }
};

TEST_F(MultipleChoiceMenuTest, FrameOfTwentyFourRowsWithTheTitleInCyan) {
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  ExpectMenu();
}

TEST_F(MultipleChoiceMenuTest, KeysThatDoNotActRedrawTheMenuAndFiveReturnsTouchingNoFile) {
  terminal_.Type("60x\x1b\r ");
  terminal_.Extended(59);  // F1: a zero and ';', both ignored
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();

  // The second run calls the menu afresh, so this single key is its whole script.
  terminal_.Type("5");
  ASSERT_EQ(RunMenu().kind, RunResult::Returned);
  EXPECT_TRUE(printer_.bytes().empty());
  for (const char* file : {"mcquest.dat", "mcchoice.001", "mctem.dat", "answer.dat"}) {
    EXPECT_FALSE(FileExists(file)) << file;
  }
}

TEST_F(MultipleChoiceMenuTest, EachFunctionReturnsToAFreshlyDrawnMenu) {
  // The first key of each script picks the function; the last one must bring the menu back, or the
  // next script would be read by the wrong screen.
  terminal_.Type("4 ");         // listing, no bank: the no-data screen and a key
  terminal_.Type("2 ");         // test generator, no bank
  terminal_.Type("31\r ");      // fast printing mode: a count, then no bank
  terminal_.Type("1y3\ra\r\r\rnq");  // entry: "Y", an empty question not saved, "Q"
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();
  EXPECT_EQ(ReadFile("mcquest.dat"), "");
  EXPECT_EQ(ReadFile("answer.dat"), "");
  EXPECT_EQ(console_.lineLimit(), 126u);
  EXPECT_TRUE(printer_.bytes().empty());
}

}  // namespace
}  // namespace morva::test
