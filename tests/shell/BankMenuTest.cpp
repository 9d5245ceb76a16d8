// The menus of the two banks: one frame, drawn from a layout that differs
// in the height, the title and the second caution line.

#include <vector>

#include "multiplechoice/MultipleChoiceMenu.h"
#include "support/ScriptedConsole.h"
#include "truefalse/TrueFalseMenu.h"

namespace morva::test {
namespace {

struct BankMenu {
  // Also becomes the suffix of the test name, where googletest accepts letters, digits and
  // underscores.
  const char* name;
  void (*menu)(Console&);
  std::string title;
  std::string cautionLine;
  // Counts both borders. The fixed part of the layout takes 21 rows, so 23 leaves one blank row
  // above the bottom border and 24 leaves two.
  int frameRows;
  std::vector<const char*> bankFiles;  // never touched by the menu itself
  // Each function from the menu and back: the listing and the test
  // generators find no bank, the entry erases it and saves nothing.
  const char* throughEveryFunction;
};

// googletest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the parameter.
void PrintTo(const BankMenu& m, std::ostream* os) { *os << m.name; }

class BankMenuTest : public ConsoleTest, public ::testing::WithParamInterface<BankMenu> {
 protected:
  BankMenuTest() {
    // As the main menu leaves them.
    console_.SetBackground(LightGrey);
    console_.SetTextColour(DarkGrey);
  }

  RunResult RunMenu() { return Run(GetParam().menu); }

  // Builds all 25 expected rows and compares them first, then samples colours, then the cursor.
  // Call it while the menu still waits for a key, because it reads the screen as the last run left
  // it.
  void ExpectMenu() {
    const BankMenu& m = GetParam();
    const std::string blank = "║" + std::string(77, ' ') + "║";
    // Pads by bytes, so the text has to be ASCII and at most 77 long; the subtraction is unsigned
    // and would wrap around for a longer one.
    auto item = [](const std::string& text) { return "║" + text + std::string(77 - text.size(), ' ') + "║"; };
    const std::string ruler = item("    " + std::string(70, '=') + "   ");
    std::vector<std::string> rows = {
        "╔" + Glyphs("═", 77) + "╗",
        item(std::string(22, ' ') + m.title),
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
        item(m.cautionLine),
        ruler,
    };
    while (static_cast<int>(rows.size()) < m.frameRows - 1) rows.push_back(blank);
    rows.push_back("╚" + Glyphs("═", 77) + "╝");
    while (rows.size() < 25) rows.push_back("");
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
    EXPECT_EQ(TextColourAt(1, 1), White);
    EXPECT_EQ(TextColourAt(5, 7), White);
    EXPECT_EQ(TextColourAt(79, m.frameRows), White);
    // The border is column 1 and 22 blanks fill columns 2 to 23, so the title starts in column 24.
    // With 24 characters it ends in column 47, and both neighbours must still be white.
    EXPECT_EQ(TextColourAt(23, 2), White);
    const int titleEnd = 23 + static_cast<int>(m.title.size());
    for (int column = 24; column <= titleEnd; ++column) EXPECT_EQ(TextColourAt(column, 2), Cyan) << column;
    EXPECT_EQ(TextColourAt(titleEnd + 1, 2), White);
    // Column 80 lies outside the 79-column frame and row 25 below it, so this shows that the grey
    // covers the whole screen.
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(BackgroundAt(1, row), LightGrey) << row;
      EXPECT_EQ(BackgroundAt(80, row), LightGrey) << row;
    }
    // What the functions inherit: cyan, the cursor on row 3 after the title.
    EXPECT_EQ(console_.screen().textColour(), Cyan);
    EXPECT_EQ(console_.screen().column(), 1);
    EXPECT_EQ(console_.screen().row(), 3);
  }
};

TEST_P(BankMenuTest, FrameWithTheTitleInCyan) {
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  ExpectMenu();
}

TEST_P(BankMenuTest, KeysThatDoNotActRedrawTheMenuAndFiveReturnsTouchingNoFile) {
  terminal_.Type("60x\x1b\r ");
  terminal_.Extended(59);  // F1: a zero and ';', both ignored
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  // Without this, a run stuck at an earlier key could pass for one that ignored them all.
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();

  // The second run draws the menu anew and finds just this key in the script.
  terminal_.Type("5");
  ASSERT_EQ(RunMenu().kind, RunResult::Returned);
  EXPECT_TRUE(printer_.bytes().empty());
  for (const char* file : GetParam().bankFiles) EXPECT_FALSE(FileExists(file)) << file;
  EXPECT_FALSE(FileExists("answer.dat"));
}

TEST_P(BankMenuTest, EachFunctionReturnsToAFreshlyDrawnMenu) {
  terminal_.Type(GetParam().throughEveryFunction);
  ASSERT_EQ(RunMenu().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectMenu();
  // The question file has to come first in bankFiles, since this looks at the front entry alone.
  EXPECT_EQ(ReadFile(GetParam().bankFiles.front()), "") << "erased, nothing saved";
  EXPECT_EQ(ReadFile("answer.dat"), "");
  EXPECT_EQ(console_.lineLimit(), 126u);
  EXPECT_TRUE(printer_.bytes().empty());
}

// The key scripts are split by function. "4 " and "2 " pick a function and dismiss its no-data
// screen; "31\r " also types a number before that screen. The entry comes last because it leaves
// bank files behind, and the others are meant to find none.
INSTANTIATE_TEST_SUITE_P(Banks, BankMenuTest, ::testing::Values(
    BankMenu{"true_false", TrueFalseMenu, "MORVABANK - TRUE & FALSE",
             "                DO NOT CHOOSE \"2\", \"3\" OR \"4\" !!!", 23, {"tfquest.dat", "tftem.dat"},
             "4 " "2 " "31\r " "1y\rfnq"},
    BankMenu{"multiple_choice", MultipleChoiceMenu, "MORVABANK - MULTIPLE CHOICE",
             "                DO NOT CHOOSE FUNCTION \"2\", \"3\" OR \"4\" !!!", 24,
             {"mcquest.dat", "mcchoice.001", "mctem.dat"}, "4 " "2 " "31\r " "1y3\ra\r\r\rnq"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva::test
