// The true/false bank from the keyboard to the paper: entry, listing, and
// the fast printing mode with its answer key and its invalid-value box.

#include <chrono>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

// Colour numbers as TextColourAt reports them. Columns and rows passed to it count from 1, column
// first.
constexpr int kBlue = 1, kCyan = 3, kRed = 4, kYellow = 14;
constexpr const char* kMenuTitle = "MORVABANK - TRUE & FALSE";
constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";

// Drives the true/false screens through a Session. Each step waits for the text the program shows
// before sending the next key, so no key depends on timing.
class TrueFalseTest : public E2eTest {
 protected:
  // One question typed at the question screen, its answer, and "Y" to save.
  void EnterQuestion(Session& s, const std::string& text, const char* answer) {
    // The last question's screen also holds the "Enter new question" line, so waiting for that
    // alone could match the old screen. Once the save prompt is gone, the next match belongs to
    // the new question. On a first question this wait passes at once.
    ASSERT_TRUE(s.WaitForGone("Save this question?"));
    ASSERT_TRUE(s.WaitForText("Enter new question, press \"ENTER\" when finished:"));
    s.Type(text);
    ASSERT_TRUE(s.WaitForText(text));
    s.Type("\r");
    ASSERT_TRUE(s.WaitForText("Which would be the answer? T or F? "));
    s.Type(answer);
    ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
    s.Type("Y");
    // Stops at the continue prompt with no key sent. The caller decides: a space asks for another
    // question, "Q" goes back to the menu.
    ASSERT_TRUE(s.WaitForText(kContinuePrompt));
  }

};

TEST_F(TrueFalseTest, TwoQuestionsEnteredSavedAndListed) {
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("2");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  s.Type("1");
  ASSERT_TRUE(s.WaitForText("    Otherwise, please press \"N\". "));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText("Enter new question, press \"ENTER\" when finished:"));

  // The question screen as the terminal shows it, before and while typing.
  EXPECT_EQ(s.Row(5), Padded("  Enter new question, press \"ENTER\" when finished:"));
  // Two rules fence the input area. The question is typed from row 9, and row 11 closes it with 46
  // dashes, the "<<" mark and 32 more dashes, 80 columns in all.
  EXPECT_EQ(s.Row(8), Repeat("-", 80));
  EXPECT_EQ(s.Row(11), Repeat("-", 46) + "<<" + Repeat("-", 32));
  // Columns 5 and 6 are the "t" and the "e" of "Enter", so the colour changes in the middle of the
  // word.
  EXPECT_EQ(s.TextColourAt(5, 5), 6);
  EXPECT_EQ(s.TextColourAt(5, 6), kRed);
  EXPECT_EQ(s.TextColourAt(1, 8), kBlue);
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 9));
  const std::string first = "The sun rises in the east.";
  s.Type(first);
  ASSERT_TRUE(s.WaitForRow(9, first));
  EXPECT_EQ(s.TextColourAt(1, 9), kCyan);
  // The text has 26 characters, so the cursor waits in column 27 of the same row.
  EXPECT_EQ(s.Cursor(), std::make_pair(static_cast<int>(first.size()) + 1, 9));
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(12, Repeat(" ", 17) + "Which would be the answer? T or F? "));
  // 17 spaces come before the prompt, so column 18 is its first letter.
  EXPECT_EQ(s.TextColourAt(18, 12), kYellow);
  s.Type("x");  // not an answer: nothing changes
  s.Type("t");
  ASSERT_TRUE(s.WaitForRow(22, "      Save this question? (Y/N)"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForRow(23, kContinuePrompt));
  s.Type(" ");

  const std::string second = "Water boils at 50 degrees at sea level.";
  // An ASSERT that fails inside EnterQuestion returns from the helper alone. The wrapper ends the
  // test too, instead of letting it type into an unexpected screen.
  ASSERT_NO_FATAL_FAILURE(EnterQuestion(s, second, "f"));
  s.Type("Q");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  // The answers were typed as "t" and "f" but are stored as capitals, each with one space before
  // its text, in the order of entry.
  EXPECT_EQ(ReadFile("tfquest.dat"), CrLf({"T " + first, "F " + second}));

  s.Type("4");
  // The listing moves the answer from the front of the stored line to its end, and numbers the
  // questions from 1.
  EXPECT_TRUE(WaitForPrinter(CrLf({"   MORVA -- Questions listing ", std::string(32, '-'), "  ",
                                  "1, " + first + "   Ans:T", "  ", "2, " + second + "   Ans:F", "  "})));
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  // Listing reads the bank and must leave it as it was.
  EXPECT_EQ(ReadFile("tfquest.dat"), CrLf({"T " + first, "F " + second}));
  // Of the two questions entered, tftem.dat holds just the last one.
  EXPECT_EQ(ReadFile("tftem.dat"), CrLf({"F " + second}));

  ASSERT_TRUE(LeaveToTheShell(s));
}

// A question's code is its place in this list, counted from 1: code 5 is the week, code 2 the sum.
const std::vector<std::string> kBank = {
    "T Paris is the capital of France.", "F Two and two make five.", "T Ice is frozen water.",
    "F The moon is a planet.", "T A week has seven days.",
};

TEST_F(TrueFalseTest, FastPrintingPrintsTheCodesTypedOnOneLineAndTheirKey) {
  WriteFile("tfquest.dat", CrLf(kBank));
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("2");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  s.Type("3");
  ASSERT_TRUE(s.WaitForText("How many questions will be in this test?"));
  EXPECT_EQ(s.Row(1), Padded(Repeat(" ", 27) + "FAST PRINTING MODE"));
  EXPECT_EQ(s.TextColourAt(28, 1), kRed);
  s.Type("3\r");
  ASSERT_TRUE(s.WaitForText("Enter the codes of the questions."));
  // As many codes as the count given before, all on one line. Code 5 comes twice to show that a
  // repeated code is printed again and not dropped.
  s.Type("5 2 5\r");
  ASSERT_TRUE(s.WaitForText("printer paper(if necessary) and press \"P\"."));
  s.Type("P");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));

  // The paper numbers questions by their place in the test, not by code: 5 2 5 prints as 1, 2, 3.
  // The key follows in the same order, T F T, taken from the bank lines of those codes.
  EXPECT_EQ(PrinterBytes(),
            CrLf({" ", "1, A week has seven days.", " ", "2, Two and two make five.", " ",
                  "3, A week has seven days.", "  ", "  ", "  ", "    THE ANSWER(S) FOR THIS TEST: ", "  ", "  ",
                  "1,  T", "2,  F", "3,  T"}));
  EXPECT_EQ(ReadFile("answer.dat"), CrLf({"T", "F", "T"}));
  ASSERT_TRUE(LeaveToTheShell(s));
}

TEST_F(TrueFalseTest, ALetterAmongTheCodesShowsTheInvalidValueBoxAndEndsTheProgram) {
  WriteFile("tfquest.dat", CrLf(kBank));
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("2");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  s.Type("3");
  ASSERT_TRUE(s.WaitForText("How many questions will be in this test?"));
  s.Type("3\r");
  ASSERT_TRUE(s.WaitForText("Enter the codes of the questions."));
  // Timed from the typing: the program cannot end sooner than the box's
  // wait after it has the line, however late the box is seen here.
  const auto typed = std::chrono::steady_clock::now();
  // Code 4 is good, "x" is not a number, and 2 stands behind it to show that nothing after the bad
  // value is used.
  s.Type("4 x 2\r");
  ASSERT_TRUE(s.WaitForText("C A U T I O N !"));

  // Run once while the box is up and once after the program has ended, so both looks are held to
  // the same screen.
  auto checkBox = [&] {
    // 25 spaces, a 27-column inner box and 25 spaces make the 77 columns between the outer frame's
    // sides.
    const std::string box = Repeat(" ", 25) + "┌" + Repeat("─", 25) + "┐" + Repeat(" ", 25);
    EXPECT_EQ(s.Row(1), Padded("   "));
    EXPECT_EQ(s.Row(4), Padded("╔" + Repeat("═", 77) + "╗"));
    EXPECT_EQ(s.Row(5), Padded("║" + box + "║"));
    EXPECT_EQ(s.Row(6), Padded("║" + Repeat(" ", 25) + "│  " + "   C A U T I O N !" + "     │" +
                               Repeat(" ", 25) + "║"));
    EXPECT_EQ(s.Row(9),
              Padded("║" + Padded("      YOU HAVE KEYED IN SOME INVALID VALUE(S)! IN THE FAST-PRINTING MODE,", 77) +
                     "║"));
    EXPECT_EQ(s.Row(11), Padded("║" + Padded("      ONLY INTEGER VALUE IS VALID!!!", 77) + "║"));
    EXPECT_EQ(s.Row(17), Padded("║" + Padded("      DOS AND TYPE \"README\" (press enter).", 77) + "║"));
    EXPECT_EQ(s.Row(20), Padded("╚" + Repeat("═", 77) + "╝"));
    EXPECT_EQ(s.TextColourAt(1, 4), kBlue);
    EXPECT_EQ(s.TextColourAt(10, 9), kBlue);
    EXPECT_EQ(s.TextColourAt(36, 6), kRed);
    EXPECT_EQ(s.BackgroundAt(36, 6), 7);
  };
  checkBox();

  // The program has to end by itself; no key is sent after the codes.
  ASSERT_TRUE(s.WaitForExit(20000));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
  RecordProperty("seconds_from_codes_to_end", std::to_string(seconds));
  // The invalid value ends the program with the ordinary exit code, so a caller can't tell it from
  // a normal end.
  EXPECT_EQ(s.exitCode(), 0);
  // A late look at the box can lengthen the measured time but not shorten it, so the lower bound
  // holds on a slow machine. The upper bound leaves room for delay.
  EXPECT_GE(seconds, 13.2);
  EXPECT_LE(seconds, 16.0);
  checkBox();  // the box stays on the screen after the end

  // Code 4 was printed, and its answer stored, before "x" was met. There is no answer key on the
  // paper, because the program ended before that stage.
  EXPECT_EQ(PrinterBytes(), CrLf({" ", "1, The moon is a planet."}));
  EXPECT_EQ(ReadFile("answer.dat"), CrLf({"F"}));
}

}  // namespace
}  // namespace morva::e2e
