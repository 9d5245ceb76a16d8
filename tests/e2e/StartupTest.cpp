// Start-up, the title screen, the main menu and the ways the program ends,
// on the real binary in a terminal.

#include <filesystem>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

// Takes the program through its start and its different endings, checking the exit code and what
// is left on the screen each time. The frame pieces defined first are shared by the title screen
// and the main menu, whose rows are compared whole, while colours are sampled at single cells. The
// interactive tests wait for a known text or row before typing, because a key sent too early could
// be read by another screen. The last two tests run the program without a terminal and look at its
// output and error streams instead.
constexpr int kRed = 4, kBrown = 6, kLightGrey = 7;

// Two edges around 77 columns make 79, so column 80 of the screen stays blank in every framed row.
std::string FrameRow(std::string_view inside) { return "║" + Padded(inside, 77) + "║"; }
const std::string kTopEdge = "╔" + Repeat("═", 77) + "╗";
const std::string kSeparator = "╠" + Repeat("═", 77) + "╣";
const std::string kBottomEdge = "╚" + Repeat("═", 77) + "╝";
// The edge, 25 blanks, the inner bar and five more blanks fill columns 1 to 32, so the title's
// first letter is at column 33, where its colour is checked later.
const std::string kMenuTitleRow = FrameRow(Repeat(" ", 25) + "│   " + "  M A I N  M E N U" + "    │");

class StartupTest : public E2eTest {};

TEST_F(StartupTest, TitleScreenThenMainMenuAndKeyFiveEndsLeavingTheMenu) {
  Session& s = Start();
  ASSERT_TRUE(s.WaitForText("to exit:"));

  EXPECT_EQ(s.Row(1), Padded(kTopEdge));
  EXPECT_EQ(s.Row(2), Padded(FrameRow("")));
  EXPECT_EQ(s.Row(9), Padded(kSeparator));
  EXPECT_EQ(s.Row(10), Padded(FrameRow("")));
  EXPECT_EQ(s.Row(11), Padded(kSeparator));
  // A box with a second one showing behind it, down and to the right: this top row has no second
  // edge yet, and the next row adds it with "├──┐".
  EXPECT_EQ(s.Row(12), Padded("║   ┌" + Repeat("─", 67) + "┐     ║"));
  EXPECT_EQ(s.Row(13), Padded("║   │" + Repeat(" ", 67) + "├──┐  ║"));
  EXPECT_EQ(s.Row(16), Padded("║   │" + Repeat(" ", 67) + "│  │  ║"));
  EXPECT_EQ(s.Row(19), Padded("║   └──┬" + Repeat("─", 64) + "┘  │  ║"));
  EXPECT_EQ(s.Row(20), Padded("║      └" + Repeat("─", 67) + "┘  ║"));
  EXPECT_EQ(s.Row(22), Padded(FrameRow(Repeat(" ", 18) + "  Press any key to continue, or \"Q\" to exit:")));
  EXPECT_EQ(s.Row(24), Padded(kBottomEdge));
  // The text from the version to the row's end: 24 columns, the frame's edge and the blank column
  // 80. That puts the "V" at column 55, and its seven characters, the blank included, are the
  // columns 55 to 61 checked below.
  EXPECT_EQ(s.Row(6).substr(s.Row(6).find("V 1.0s")), Padded("V 1.0s ", 24) + "║ ");

  for (int column = 55; column <= 61; ++column) {
    EXPECT_EQ(s.TextColourAt(column, 6), kRed) << "column " << column;
    EXPECT_EQ(s.BackgroundAt(column, 6), kLightGrey) << "column " << column;
  }
  // Column 22 is the "P" of "Press": one edge, then 18 and 2 blanks come before it.
  EXPECT_EQ(s.TextColourAt(22, 22), kBrown);
  EXPECT_EQ(s.BackgroundAt(22, 22), kLightGrey);
  EXPECT_EQ(s.BackgroundAt(40, 15), kLightGrey);

  // The logotype: solid red blocks, all of them within rows 3 to 8 and
  // columns 7 to 50, enough of them to spell five letters.
  int logoCells = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The whole screen is scanned, not just the logotype's area, so that a stray red cell
      // elsewhere fails too.
      if (s.BackgroundAt(column, row) != kRed) continue;
      ++logoCells;
      EXPECT_TRUE(row >= 3 && row <= 8 && column >= 7 && column <= 50) << "red cell at " << column << "," << row;
      // Text colour equal to the background makes the cell solid whatever character it holds.
      EXPECT_EQ(s.TextColourAt(column, row), kRed) << column << "," << row;
    }
  }
  EXPECT_GT(logoCells, 5 * 12);

  s.Type(" ");
  ASSERT_TRUE(s.WaitForRow(3, kMenuTitleRow));
  EXPECT_EQ(s.Row(1), Padded(kTopEdge));
  EXPECT_EQ(s.Row(7), Padded(FrameRow("    1,  MULTIPLE CHOICE")));
  EXPECT_EQ(s.Row(9), Padded(FrameRow("    2,  TRUE and FALSE")));
  EXPECT_EQ(s.Row(11), Padded(FrameRow("    3,  HEADER MAKER")));
  // The entries stand on every second row, so this is where a fourth would be; the menu shows none
  // and goes from 3 to 5.
  EXPECT_EQ(s.Row(13), Padded(FrameRow("")));
  EXPECT_EQ(s.Row(15), Padded(FrameRow("    5,  EXIT TO DOS")));
  EXPECT_EQ(s.Row(24), Padded(kBottomEdge));
  EXPECT_EQ(s.TextColourAt(33, 3), 8);  // the title in dark grey
  // Column 10 is the first letter of the entry's name, after the edge, four blanks, the digit, the
  // comma and two blanks.
  EXPECT_EQ(s.TextColourAt(10, 7), 15);

  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  // The whole menu stays, its top edge too, with the shell's line below it.
  EXPECT_EQ(s.Row(1), Padded(kTopEdge)) << s.ScreenDump();
  EXPECT_EQ(s.Row(3), Padded(kMenuTitleRow));
  EXPECT_EQ(s.Row(15), Padded(FrameRow("    5,  EXIT TO DOS")));
  EXPECT_EQ(s.Row(24), Padded(kBottomEdge));
  EXPECT_EQ(s.TextColourAt(10, 15), 15);
  EXPECT_EQ(s.BackgroundAt(10, 15), kLightGrey);
  // Column first, then row: the line just below the frame's bottom edge on row 24, so the shell
  // can write there without overwriting the menu.
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 25));
}

TEST_F(StartupTest, QAtTheTitleEndsWithTheScreenCleared) {
  // Both cases of the letter have to work, each in a session of its own since the key ends the
  // program.
  for (const char* key : {"q", "Q"}) {
    SCOPED_TRACE(key);
    Session& s = Start();
    ASSERT_TRUE(s.WaitForText("to exit:"));
    s.Type(key);
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.exitCode(), 0);
    EXPECT_TRUE(s.WaitForGone("to exit:"));
    // Looks for anything other than blanks and line ends; finding nothing means that the whole
    // screen is empty.
    EXPECT_EQ(s.Screen().find_first_not_of(" \n"), std::string::npos) << s.ScreenDump();
  }
}

TEST_F(StartupTest, AltNAtTheTitleGivesTheMainMenuTheOneOfItsSecondCharacter) {
  Session& s = Start();
  ASSERT_TRUE(s.WaitForText("to exit:"));
  // A terminal sends Alt-N as escape and "n". Under DOS the same key is read as two characters, a
  // zero and then code 49, which is "1": the first passes the title and the second picks the first
  // entry of the main menu.
  s.Type("\x1b" "n");
  // Reached without any further key, which shows that the second character was kept for the main
  // menu.
  ASSERT_TRUE(s.WaitForText("MORVABANK - MULTIPLE CHOICE"));
  // The first "5" leaves the multiple-choice menu, the second ends the program from the main menu.
  s.Type("5");
  ASSERT_TRUE(s.WaitForRow(3, kMenuTitleRow));
  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

TEST_F(StartupTest, CtrlCAtTheMainMenuIsTheBreakKey) {
  Session& s = Start();
  ASSERT_TRUE(s.WaitForText("to exit:"));
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(3, kMenuTitleRow));
  s.Type("\x03");
  ASSERT_TRUE(s.WaitForExit());
  // The break key has its own exit code, unlike the 0 of the ordinary ways out.
  EXPECT_EQ(s.exitCode(), 255);
  EXPECT_TRUE(s.WaitForText("^C"));
}

// The screen says it as the program always has; below it, once the terminal
// is given back, the words say what could not be opened, why, and what to do.
TEST_F(StartupTest, APrinterThatCannotBeOpenedIsARuntimeErrorBeforeTheTitleThenExplained) {
  struct Case {
    const char* name;
    PrinterSetting printer;
    int exitCode;
    const char* words;
  };
  // The exit code is also the number in the error message, so 3 has to appear as "Runtime error
  // 003". The check puts "00" before it, which fits codes of one digit only.
  const Case cases[] = {
      {"a missing folder", {PrinterSetting::Path, "/nonexistent/dir/x"}, 3, "No such file or directory."},
      {"one of the program's own files", {PrinterSetting::Path, "tfquest.dat"}, 5, "one of MORVA's own files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchOptions options;
    options.rows = 40;  // room below the 25 rows for the words
    options.printer = c.printer;
    std::unique_ptr<Session> s = Launch(options);
    ASSERT_TRUE(s->WaitForExit());
    EXPECT_EQ(s->exitCode(), c.exitCode);
    EXPECT_EQ(s->Row(1), Padded("Runtime error 00" + std::to_string(c.exitCode) + " at OpenPrinterChannel."))
        << s->ScreenDump();
    // The error comes before the title screen, so its prompt must not be found anywhere.
    EXPECT_EQ(s->Screen().find("to exit:"), std::string::npos);
    // The words wrap at the edge of the terminal: each is looked for whole
    // in the rows run together.
    std::string text;
    // Joined with nothing in between, so a phrase cut at the right edge of one row continues with
    // the start of the next.
    for (int row = 26; row <= 40; ++row) text += s->Row(row);
    EXPECT_NE(text.find(c.words), std::string::npos) << s->ScreenDump();
    EXPECT_NE(text.find("Set MORVA_PRINTER to another file"), std::string::npos) << s->ScreenDump();
  }
  // The second case names this very file as the printer; it has to be refused before anything
  // creates it.
  EXPECT_FALSE(FileExists("tfquest.dat")) << "the printer did not make a bank";
}

TEST_F(StartupTest, WithoutATerminalItSaysSoAndFails) {
  // The message belongs on the error stream, with nothing on the output. The exit code is only
  // required to differ from 0.
  PlainRun run = RunWithoutTerminal({});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("terminal"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(FileExists("answer.dat"));
}

TEST_F(StartupTest, HelpAndVersionAnswerAndExitZero) {
  struct Case {
    const char* argument;
    const char* says;
  };
  for (Case c : {Case{"--help", "Usage: morva"}, Case{"--version", "1.0"}}) {
    SCOPED_TRACE(c.argument);
    PlainRun run = RunWithoutTerminal({c.argument});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    // Both answers go to the output stream, and being run without a terminal must not add a
    // complaint here.
    EXPECT_EQ(run.err, "");
  }
}

}  // namespace
}  // namespace morva::e2e
