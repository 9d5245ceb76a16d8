/*
 * Drives TrueFalseEntry with scripted keys and checks the screen, the bank tfquest.dat and the
 * scratch file tftem.dat. The dialogue runs in a fixed order: the erase-or-append key, the
 * question ended by Enter, the answer key, the save key, then a key that starts another question
 * or, as Q, returns. A script that stops early leaves the run at WaitingForKey, so the screen can
 * be examined at that very prompt; a script that ends with Q runs to Returned. Keys from several
 * Type calls simply queue up, so where one call ends has no effect.
 */
#include "truefalse/TrueFalseEntry.h"

#include <cstdio>
#include <filesystem>

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

constexpr const char* kSavePrompt = "Save this question? (Y/N)";
constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";

// The constructor sets the screen up once per test, not once per run. Files stay in the test's
// directory between runs, so a test that runs the entry twice has to remove the bank itself if the
// second run needs it missing.
class TrueFalseEntryTest : public ConsoleTest {
 protected:
  TrueFalseEntryTest() {
    StartAsFromABankMenu();
  }
  // Each call starts TrueFalseEntry from its first prompt, so a second run in the same test needs
  // the whole dialogue scripted again.
  RunResult RunEntry() {
    return Run([](Console& c) { TrueFalseEntry(c); });
  }
  // The erase-or-append prompt as it is written, line by line.
  static std::vector<std::string> PromptLines() {
    const std::string ruler(4, ' ');
    // One element per screen row, 13 in all, so row n is element n - 1 while nothing has scrolled.
    // Trailing blanks make no difference to the checks, because Padded fills the rest of the row
    // with blanks anyway.
    return {
        "    If you want to overwrite the data that you entered last time, or if",
        "    this is the first time you enter data into the MORVA, please press \"Y\".",
        "    Otherwise, please press \"N\". ",
        "", "", "",
        ruler + std::string(69, '=') + "  ",
        "      CAUTION: PLEASE MAKE THE DECISION CAREFULLY. IF YOU PRESS \"Y\", ALL   ",
        "               THE DATA WHICH ARE STORED IN MORVA WILL BE ERASED! AND YOU ",
        "               WOULD NEVER BE ABLE TO RECOVER THEM! SO.......   ",
        "",
        "      --  WE SUGGEST YOU TO READ THE MANUAL BY TYPING \"README\" FIRST. --  ",
        ruler + std::string(69, '=') + " ",
    };
  }
};

// The menu leaves the cursor on row 3, yet the prompt has to begin on row 1. Its 13 lines then
// leave the cursor on row 14, and the colour must be back to cyan after the red and white parts.
TEST_F(TrueFalseEntryTest, EraseOrAppendPromptRowsAndColours) {
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  const auto lines = PromptLines();
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(Row(row), Padded(lines[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(5, 1), Cyan);
  EXPECT_EQ(TextColourAt(5, 7), Red);
  EXPECT_EQ(TextColourAt(7, 8), Red);
  EXPECT_EQ(TextColourAt(7, 12), White);
  EXPECT_EQ(TextColourAt(5, 13), Red);
  EXPECT_EQ(console_.screen().row(), 14);
  EXPECT_EQ(console_.screen().textColour(), Cyan);
  EXPECT_FALSE(FileExists("tfquest.dat")) << "nothing is opened before the choice";
}

TEST_F(TrueFalseEntryTest, RefusedKeyWritesThePromptAgainBelowAndTheScreenScrolls) {
  terminal_.Type("x");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  // 13 + 13 lines from row 1: two rows have scrolled off the top.
  const auto lines = PromptLines();
  // Row 1 now shows the third line of the first prompt, hence the index row + 1.
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(Row(row), Padded(lines[row + 1])) << row << "\n" << ScreenDump();
  // The second copy began on row 14 and moved up by two, so it starts on row 12. Its red ruler,
  // the seventh line, is therefore on row 18.
  for (int row = 12; row <= 24; ++row) EXPECT_EQ(Row(row), Padded(lines[row - 12])) << row << "\n" << ScreenDump();
  EXPECT_EQ(Row(25), Padded(""));
  EXPECT_EQ(TextColourAt(5, 12), Cyan) << "the prompt again in cyan";
  EXPECT_EQ(TextColourAt(5, 18), Red);
  // The row that scrolling brings in at the bottom has to take the light grey background as well.
  EXPECT_EQ(BackgroundAt(1, 25), LightGrey);
  EXPECT_EQ(console_.screen().row(), 25);
  EXPECT_FALSE(FileExists("tfquest.dat"));
}

TEST_F(TrueFalseEntryTest, QuestionScreenRulersTextsAndColours) {
  terminal_.Type("y");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(Row(5), Padded("  Enter new question, press \"ENTER\" when finished:"));
  EXPECT_EQ(Row(6), Padded("  < remember not to hit \"ENTER\" until you have keyed in the whole question >"));
  EXPECT_EQ(Row(7), Padded(""));
  EXPECT_EQ(Row(8), std::string(80, '-'));
  EXPECT_EQ(Row(9), Padded(""));
  EXPECT_EQ(Row(10), Padded(""));
  // 46 + 2 + 32 fills the 80 columns. A question of 126 characters takes all of row 9 and 46
  // columns of row 10, so the mark in columns 47 and 48 shows where the line is full.
  EXPECT_EQ(Row(11), std::string(46, '-') + "<<" + std::string(32, '-'));
  EXPECT_EQ(Row(12), Padded(""));
  for (int column : {1, 3, 50}) EXPECT_EQ(TextColourAt(column, 5), Brown) << column;
  for (int column : {1, 3, 76}) EXPECT_EQ(TextColourAt(column, 6), Red) << column;
  EXPECT_EQ(TextColourAt(1, 8), Blue);
  EXPECT_EQ(TextColourAt(80, 8), Blue);
  EXPECT_EQ(TextColourAt(47, 11), Blue);
  EXPECT_EQ(console_.screen().column(), 1) << "the question is typed on row 9";
  EXPECT_EQ(console_.screen().row(), 9);
  EXPECT_EQ(console_.screen().textColour(), Cyan);
  EXPECT_EQ(ReadFile("tftem.dat"), "") << "the scratch file is created at once";
}

TEST_F(TrueFalseEntryTest, TypedQuestionThenTheAnswerPrompt) {
  WriteFile("tfquest.dat", "T old question\r\n");
  terminal_.Type("Y");
  terminal_.Type("The sky is blue\r");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(ReadFile("tfquest.dat"), "") << "erased before any question is typed";
  EXPECT_EQ(Row(9), Padded("The sky is blue"));
  EXPECT_EQ(TextColourAt(1, 9), Cyan);
  EXPECT_EQ(Row(10), Padded(""));
  EXPECT_EQ(Row(12), Padded(std::string(17, ' ') + "Which would be the answer? T or F? "));
  EXPECT_EQ(TextColourAt(18, 12), Yellow);
  EXPECT_EQ(TextColourAt(52, 12), Yellow);
  // 17 blanks and the 35 characters of the prompt, its last blank included, fill 52 columns, so
  // the key is awaited in column 53.
  EXPECT_EQ(console_.screen().column(), 53);
  EXPECT_EQ(console_.screen().row(), 12);
}

TEST_F(TrueFalseEntryTest, YesThenAQuestionSavedIsOnDiskBeforeTheContinuePrompt) {
  WriteFile("tfquest.dat", "T old question\r\n");
  terminal_.Type("Y");
  terminal_.Type("The sky is blue\r");
  terminal_.Type("t");
  terminal_.Type("y");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  // The script ends at the continue prompt, so the line has to reach the file while the program is
  // still running, not when it returns.
  EXPECT_EQ(ReadFile("tfquest.dat"), "T The sky is blue\r\n");
  EXPECT_EQ(Row(12), Padded(std::string(17, ' ') + "Which would be the answer? T or F? ")) << "the key is not shown";
  EXPECT_EQ(Row(22), Padded(std::string(6, ' ') + kSavePrompt));
  EXPECT_EQ(TextColourAt(7, 22), Cyan);
  EXPECT_EQ(Row(23), Padded(kContinuePrompt));
  EXPECT_EQ(console_.screen().row(), 24);
}

TEST_F(TrueFalseEntryTest, QAfterASavedQuestionLeavesBothFilesAndAClearedScreen) {
  terminal_.Type("y");
  terminal_.Type("Water boils at 50 degrees\r");
  terminal_.Type("F");
  terminal_.Type("Y");
  terminal_.Type("q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("tfquest.dat"), "F Water boils at 50 degrees\r\n");
  // Saving copies the question into the bank and leaves the scratch file as it was, so both hold
  // the same line.
  EXPECT_EQ(ReadFile("tftem.dat"), "F Water boils at 50 degrees\r\n");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
}

TEST_F(TrueFalseEntryTest, YesThenNotSavedLeavesAnEmptyBankAndTheScratchFileKeepsTheQuestion) {
  WriteFile("tfquest.dat", "T old question\r\nF another\r\n");
  terminal_.Type("y");
  terminal_.Type("Not worth keeping\r");
  terminal_.Type("t");
  terminal_.Type("n");
  terminal_.Type("Q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  EXPECT_TRUE(FileExists("tfquest.dat"));
  // The old questions went with the "y" at the start; declining to save does not bring them back.
  // The save key decides about the bank alone, while the scratch file has the question either way.
  EXPECT_EQ(ReadFile("tfquest.dat"), "");
  EXPECT_EQ(ReadFile("tftem.dat"), "T Not worth keeping\r\n");
}

TEST_F(TrueFalseEntryTest, AnswerKeysInEitherCaseAndAnEmptyText) {
  struct Case {
    const char* text;
    char key;
    const char* line;
  };
  // A stored line is the answer in upper case, one blank, the text as typed and CR LF. Blanks in
  // the text count: "  four  " gives three blanks after the F, and an empty text still leaves the
  // blank in "F ".
  for (const Case& c : {Case{"one", 't', "T one\r\n"}, Case{"two", 'T', "T two\r\n"},
                        Case{"three", 'f', "F three\r\n"}, Case{"  four  ", 'F', "F   four  \r\n"},
                        Case{"", 'f', "F \r\n"}}) {
    std::remove("tfquest.dat");
    terminal_.Type("y");
    terminal_.Type(c.text);
    terminal_.Type("\r");
    terminal_.Key(static_cast<std::uint8_t>(c.key));
    // The "y" saves the question and the "q" answers the continue prompt, so the run returns and
    // the next case starts afresh.
    terminal_.Type("yq");
    ASSERT_EQ(RunEntry().kind, RunResult::Returned) << c.text;
    EXPECT_EQ(ReadFile("tfquest.dat"), c.line) << "key " << c.key;
  }
}

TEST_F(TrueFalseEntryTest, SeveralQuestionsAppendedToAnExistingBankInTheirOrder) {
  WriteFile("tfquest.dat", "T first\r\n");
  terminal_.Type("n");
  terminal_.Type("second\rfy ");   // saved, then any key: another question
  terminal_.Type("skipped\rtn ");  // not saved
  terminal_.Type("third\rTYq");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T first\r\nF second\r\nT third\r\n");
  // The scratch file is started anew for each question: after "second", "skipped" and "third" it
  // holds just the last, while the bank has gathered the saved ones.
  EXPECT_EQ(ReadFile("tftem.dat"), "T third\r\n");
}

TEST_F(TrueFalseEntryTest, NoWithNoBankShowsTheFirstTimeNotice) {
  terminal_.Type("N");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  const char* rows[] = {
      "  ", "   ", "   ",
      " THIS IS THE FIRST TIME YOU ENTER DATA INTO MORVA. YOU PRESSED THE WRONG KEY. ",
      "   ",
      " Press any key to continue. ",
      "",
  };
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(2, 4), Red);
  EXPECT_EQ(TextColourAt(2, 6), White);
  EXPECT_EQ(console_.screen().row(), 7);
  EXPECT_FALSE(FileExists("tfquest.dat")) << "the bank is created only after the key";
}

TEST_F(TrueFalseEntryTest, NoWithNoBankThenAnEmptyBankReceivesTheQuestions) {
  terminal_.Type("N");
  terminal_.Type(" ");  // the notice's key
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(ReadFile("tfquest.dat"), "");
  EXPECT_EQ(Row(5), Padded("  Enter new question, press \"ENTER\" when finished:"));

  // With the empty bank still there, "N" would go straight to the question screen, and the blank
  // meant for the notice would become the first character of the question.
  std::remove("tfquest.dat");
  terminal_.Type("N ");
  terminal_.Type("Fish can swim\rTyq");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T Fish can swim\r\n");
}

// The first-time notice is for a bank that does not exist. A directory of that name does exist but
// cannot be appended to, so the run has to end with an error code rather than go on to create a
// bank.
TEST_F(TrueFalseEntryTest, NoWithABankThatCannotBeOpenedIsAFatalErrorNotTheNotice) {
  std::filesystem::create_directory("tfquest.dat");  // there, but not a file to append to
  terminal_.Type("n");
  RunResult result = RunEntry();
  ASSERT_EQ(result.kind, RunResult::Ended);
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.message, "Runtime error 005 at TrueFalseBank.OpenForAppend.");
  EXPECT_TRUE(std::filesystem::is_directory("tfquest.dat")) << "nothing erased";
}

TEST_F(TrueFalseEntryTest, OtherKeysAtTheAnswerPromptChangeNothingVisible) {
  terminal_.Type("y");
  terminal_.Type("Snow is cold\r");
  // Five keys that are neither T nor F, among them Enter and a "y". The "y" must be used up here
  // and not kept as an answer to the save prompt.
  terminal_.Type("x\ry 5");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  EXPECT_EQ(Row(12), Padded(std::string(17, ' ') + "Which would be the answer? T or F? "));
  for (int row = 13; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(console_.screen().column(), 53);
  EXPECT_EQ(console_.screen().row(), 12);
}

TEST_F(TrueFalseEntryTest, OtherKeysAtTheSavePromptAskAgainOnTheNextRows) {
  terminal_.Type("y");
  terminal_.Type("Snow is cold\r");
  terminal_.Type("t");
  terminal_.Type("xq");  // not an answer to the save prompt, "q" included
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(22), Padded(std::string(6, ' ') + kSavePrompt));
  // The first save prompt is indented by six blanks; the repeats start in column 1. Two refused
  // keys fill rows 23 and 24 and leave the cursor on row 25.
  EXPECT_EQ(Row(23), Padded(kSavePrompt));
  EXPECT_EQ(Row(24), Padded(kSavePrompt));
  EXPECT_EQ(console_.screen().row(), 25);
  EXPECT_EQ(ReadFile("tfquest.dat"), "");

  // One more refusal scrolls the screen; "Y" then saves.
  std::remove("tfquest.dat");
  terminal_.Type("y");
  terminal_.Type("Snow is cold\r");
  terminal_.Type("t");
  terminal_.Type("xqzY");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  // Three refusals put the prompt on rows 22 to 25. The line end after row 25 scrolls once, and
  // the one after the continue prompt scrolls again, so the first prompt ends on row 20, the last
  // on 23 and the continue prompt on 24.
  EXPECT_EQ(Row(20), Padded(std::string(6, ' ') + kSavePrompt)) << ScreenDump();
  EXPECT_EQ(Row(23), Padded(kSavePrompt));
  EXPECT_EQ(Row(24), Padded(kContinuePrompt));
  EXPECT_EQ(ReadFile("tfquest.dat"), "T Snow is cold\r\n");
}

TEST_F(TrueFalseEntryTest, QuestionLineHoldsAtMost126Characters) {
  std::string typed;
  // The running alphabet makes a shifted or wrongly cut line show up, which one repeated letter
  // would not.
  for (int i = 0; i < 130; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  terminal_.Type("y");
  terminal_.Type(typed);
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(9), typed.substr(0, 80));
  // 80 characters fit on row 9 and the other 46 of the 126 on row 10; the last four typed are
  // dropped without an echo.
  EXPECT_EQ(Row(10), Padded(typed.substr(80, 46)));
  EXPECT_EQ(Row(11).substr(46, 2), "<<") << "the mark stands just past a full line";
  EXPECT_EQ(console_.screen().column(), 47);
  EXPECT_EQ(console_.screen().row(), 10);

  terminal_.Type("y");
  terminal_.Type(typed);
  // Enter is still accepted on a full line, although further characters are not.
  terminal_.Type("\rfyq");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  const std::string line = "F " + typed.substr(0, 126) + "\r\n";
  // Two characters for the answer and its blank, 126 of text and two for CR LF make 130.
  EXPECT_EQ(line.size(), 130u);
  EXPECT_EQ(ReadFile("tfquest.dat"), line);
}

}  // namespace
}  // namespace morva::test
