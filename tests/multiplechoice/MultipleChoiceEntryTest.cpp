/*
 * Types questions into MultipleChoiceEntry and checks its prompts and the files it leaves in the
 * working directory. The opening key decides whether the bank starts empty (Y) or is added to (N);
 * then each question passes through a count, a text, an answer key, its choices, a save key and a
 * continue key. A question goes through the scratch files, and saving it adds one line to
 * mcquest.dat and its choices to the file for its count. Runs start from the opening key each
 * time, so a second run in a test types everything again.
 */
#include "multiplechoice/MultipleChoiceEntry.h"

#include <string>

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

constexpr const char* kCountPrompt = "How many choices do you want to provide in this question? ( 3 - 5 )";
constexpr const char* kSavePrompt = "Save this question? (Y/N)";
constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";

// The questions come first; entry i after them holds the choices of questions with i + 2 choices.
// The scratch files below follow the same order, so one list of expected contents fits either set.
const char* const kBankFiles[] = {"mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"};
const char* const kScratchFiles[] = {"mctem.dat", "mctemc1.dat", "mctemc2.dat", "mctemc3.dat"};

class MultipleChoiceEntryTest : public ConsoleTest {
 protected:
  MultipleChoiceEntryTest() {
    StartAsFromABankMenu();
  }
  RunResult RunEntry() {
    return Run([](Console& c) { MultipleChoiceEntry(c); });
  }
  // One whole question as typed: count, text, answer key, choices, save key.
  void TypeQuestion(char count, const std::string& text, char answer, std::initializer_list<std::string> choices,
                    char save) {
    // The count, the answer and the save key act at once, and only the texts end with Enter. The
    // opening Y or N and the key at the continue prompt are left to the caller.
    terminal_.Key(static_cast<std::uint8_t>(count));
    terminal_.Type(text + "\r");
    terminal_.Key(static_cast<std::uint8_t>(answer));
    for (const std::string& choice : choices) terminal_.Type(choice + "\r");
    terminal_.Key(static_cast<std::uint8_t>(save));
  }
  // The contents must be given in the order of the names; a mismatch names the file it was found
  // in.
  static void ExpectFiles(const char* const (&names)[4], const std::string (&bytes)[4]) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadFile(names[i]), bytes[i]) << names[i];
  }
};

TEST_F(MultipleChoiceEntryTest, CountPromptIgnoresEveryKeyButThreeToFive) {
  // Leftovers of an earlier question, so that finding the files empty below proves that they were
  // cleared and not merely absent.
  WriteFile("mctem.dat", "5 a left over\r\n");
  WriteFile("mctemc3.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  terminal_.Type("y");
  // 2 and 6 lie just outside the range on either side; the blank rows checked below show that no
  // refused key is echoed.
  terminal_.Type("26x0 \r\x1b");
  terminal_.Extended(59);  // F1: a zero and ';'
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  EXPECT_EQ(Row(3), Padded(std::string(5, ' ') + kCountPrompt)) << ScreenDump();
  for (int row : {1, 2, 4, 5, 9, 12, 25}) EXPECT_EQ(Row(row), Padded("")) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(6, 3), Cyan);
  // The prompt has 67 characters from column 6, so column 72 is its last.
  EXPECT_EQ(TextColourAt(72, 3), Cyan);
  EXPECT_EQ(console_.screen().column(), 1);
  EXPECT_EQ(console_.screen().row(), 4);
  for (const char* file : kScratchFiles) EXPECT_EQ(ReadFile(file), "") << file << ": created empty";

  // The same refused keys come first again, and then 4 is accepted: refusals do not upset the key
  // that follows them.
  terminal_.Type("y26x4");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(3), Padded(std::string(5, ' ') + kCountPrompt)) << "the key is not shown";
  EXPECT_EQ(Row(5), Padded("  Enter question, press \"ENTER\" when finished:"));
  // The two leading blanks carry the prompt's colour too, and column 46 is its closing colon.
  for (int column : {1, 3, 46}) EXPECT_EQ(TextColourAt(column, 5), Brown) << column;
  EXPECT_EQ(console_.screen().column(), 1);
  EXPECT_EQ(console_.screen().row(), 9);
}

struct AnswerCase {
  char count;
  const char* hint;
  const char* refused;  // keys that must not be taken as the answer
  // The key as typed, in either case; the question line below holds the letter as it must be
  // stored, in lower case.
  char accepted;
  const char* questionLine;
  // Index into kBankFiles of the one file that gets the choices: a count of 5 goes to index 3,
  // mcchoice.003.
  int choiceFile;
};

class MultipleChoiceAnswerPrompt : public MultipleChoiceEntryTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MultipleChoiceAnswerPrompt, LettersWithinTheCountInEitherCaseStoredInLowerCase) {
  const AnswerCase& c = GetParam();
  terminal_.Key('y');
  terminal_.Key(static_cast<std::uint8_t>(c.count));
  terminal_.Type("Which one?\r");
  // The script ends after the refused keys, so the run must still be at the answer prompt with
  // nothing added below it.
  terminal_.Type(c.refused);
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  EXPECT_EQ(Row(9), Padded("Which one?"));
  EXPECT_EQ(Row(12), Padded(std::string(17, ' ') + "Which would be the answer?  " + c.hint)) << ScreenDump();
  for (int row = 13; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row << "\n" << ScreenDump();
  // The question and its two blanks fill columns 18 to 45 in yellow; the hint starts at column 46
  // in cyan and ends at 45 plus its length.
  EXPECT_EQ(TextColourAt(18, 12), Yellow);
  EXPECT_EQ(TextColourAt(45, 12), Yellow);
  EXPECT_EQ(TextColourAt(46, 12), Cyan);
  EXPECT_EQ(TextColourAt(45 + static_cast<int>(std::string(c.hint).size()), 12), Cyan);
  EXPECT_EQ(console_.screen().column(), 1);
  EXPECT_EQ(console_.screen().row(), 13);

  terminal_.Key('y');
  terminal_.Key(static_cast<std::uint8_t>(c.count));
  terminal_.Type("Which one?\r");
  terminal_.Type(c.refused);
  terminal_.Key(static_cast<std::uint8_t>(c.accepted));
  for (int i = 0; i < c.count - '0'; ++i) terminal_.Type("choice " + std::to_string(i + 1) + "\r");
  // The y saves the question and the q leaves at the continue prompt.
  terminal_.Type("yq");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(ReadFile("mcquest.dat"), c.questionLine);
  for (int file = 1; file <= 3; ++file) {
    std::string expected;
    // The two other choice files must stay empty, since a question's choices are stored only under
    // its own count.
    if (file == c.choiceFile) {
      for (int i = 0; i < c.count - '0'; ++i) expected += "choice " + std::to_string(i + 1) + "\r\n";
    }
    EXPECT_EQ(ReadFile(kBankFiles[file]), expected) << kBankFiles[file];
  }
}

// Each refused list starts with the first letter past the count in both cases, such as d and D for
// three choices. The accepted keys are the middle or last letters of their range, two of them in
// upper case.
INSTANTIATE_TEST_SUITE_P(Counts, MultipleChoiceAnswerPrompt, ::testing::Values(
    AnswerCase{'3', "(a,b or c)", "dDeE1x ", 'B', "3 b Which one?\r\n", 1},
    AnswerCase{'4', "(a,b,c or d)", "eEfzY\r", 'D', "4 d Which one?\r\n", 2},
    AnswerCase{'5', "(a,b,c,d or e)", "fF0\x1b", 'e', "5 e Which one?\r\n", 3}));

TEST_F(MultipleChoiceEntryTest, ChoicePromptsEachWithItsLineBelowThenTheSaveAndContinuePrompts) {
  terminal_.Type("y");
  TypeQuestion('5', "Pick one", 'c', {"red", "green", "", "blue", "white"}, 'Y');
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  const char* rows[] = {
      " Enter the first choice:", "red",
      " Enter the second choice:", "green",
      " Enter the third choice:", "",
      " Enter the fourth choice:", "blue",
      " Enter the fifth choice:", "white",
  };
  // Choice n has its prompt on row 2n - 1 and its text on row 2n, so the fifth ends on row 10. The
  // empty third choice still keeps its row.
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  for (int row = 11; row <= 21; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(Row(22), Padded(std::string(6, ' ') + kSavePrompt));
  EXPECT_EQ(Row(23), Padded(kContinuePrompt));
  EXPECT_EQ(TextColourAt(2, 1), Cyan);
  EXPECT_EQ(TextColourAt(1, 2), Cyan);
  EXPECT_EQ(console_.screen().row(), 24);
  // Saved before the continue prompt is answered.
  EXPECT_EQ(ReadFile("mcquest.dat"), "5 c Pick one\r\n");
  EXPECT_EQ(ReadFile("mcchoice.003"), "red\r\ngreen\r\n\r\nblue\r\nwhite\r\n");
}

TEST_F(MultipleChoiceEntryTest, MixedCountsLandInTheirOwnFilesAndTheScratchFilesHoldTheLastQuestion) {
  // Old contents in every bank file show that Y replaces the bank instead of adding to it.
  for (const char* file : kBankFiles) WriteFile(file, "old\r\n");
  terminal_.Type("Y");
  TypeQuestion('5', "Five?", 'E', {"v1", "v2", "v3", "v4", "v5"}, 'y');
  terminal_.Type(" ");
  TypeQuestion('3', "Three?", 'B', {"t1", "", "t3"}, 'Y');
  terminal_.Type("3");  // only starts the next question: the count is typed after it
  // An empty text and empty choices are still a question: the stored line is "4 a " with its
  // separating blank, and four empty lines go to mcchoice.002.
  TypeQuestion('4', "", 'a', {"", "", "", ""}, 'y');
  terminal_.Type("x");
  TypeQuestion('3', "Second three", 'c', {"s1", "s2", "s3"}, 'y');
  terminal_.Type("\r");
  TypeQuestion('4', "Not saved", 'b', {"n1", "n2", "n3", "n4"}, 'N');
  terminal_.Type("Q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned) << ScreenDump();
  ExpectFiles(kBankFiles, {
      "5 e Five?\r\n3 b Three?\r\n4 a \r\n3 c Second three\r\n",
      "t1\r\n\r\nt3\r\ns1\r\ns2\r\ns3\r\n",
      "\r\n\r\n\r\n\r\n",
      "v1\r\nv2\r\nv3\r\nv4\r\nv5\r\n",
  });
  // The refused question stays in the scratch files but not in the bank. Only the file for its
  // count is filled; the others are emptied of the questions before it.
  ExpectFiles(kScratchFiles, {"4 b Not saved\r\n", "", "n1\r\nn2\r\nn3\r\nn4\r\n", ""});
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
}

TEST_F(MultipleChoiceEntryTest, ThreeAtTheContinuePromptWaitsForTheCountOfTheNextQuestion) {
  terminal_.Type("y");
  TypeQuestion('4', "Q", 'a', {"1", "2", "3", "4"}, 'y');
  terminal_.Type("3");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(3), Padded(std::string(5, ' ') + kCountPrompt));
  // Had the 3 served as the count, the prompt for the question text would stand on row 5.
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row << "\n" << ScreenDump();
}

TEST_F(MultipleChoiceEntryTest, NoAppendsToAllFourBankFiles) {
  // The old bank has one question of three choices and one of four. The new three-choice question
  // must come after the old block in mcchoice.001, or its choices would be read for the wrong
  // question; mcchoice.002 gains nothing.
  WriteFile("mcquest.dat", "3 a Old three\r\n4 d Old four\r\n");
  WriteFile("mcchoice.001", "o1\r\no2\r\no3\r\n");
  WriteFile("mcchoice.002", "p1\r\np2\r\np3\r\np4\r\n");
  WriteFile("mcchoice.003", "");
  terminal_.Type("n");
  TypeQuestion('3', "New three", 'a', {"x", "y", "z"}, 'y');
  terminal_.Type(" ");
  TypeQuestion('5', "New five", 'D', {"1", "2", "3", "4", "5"}, 'y');
  terminal_.Type("q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned) << ScreenDump();
  ExpectFiles(kBankFiles, {
      "3 a Old three\r\n4 d Old four\r\n3 a New three\r\n5 d New five\r\n",
      "o1\r\no2\r\no3\r\nx\r\ny\r\nz\r\n",
      "p1\r\np2\r\np3\r\np4\r\n",
      "1\r\n2\r\n3\r\n4\r\n5\r\n",
  });
}

TEST_F(MultipleChoiceEntryTest, YesThenNothingSavedLeavesFourEmptyBankFiles) {
  // The old bank is gone even though the only question typed is refused at the save prompt.
  for (const char* file : kBankFiles) WriteFile(file, "old\r\n");
  terminal_.Type("y");
  TypeQuestion('3', "Dropped", 'a', {"1", "2", "3"}, 'n');
  terminal_.Type("q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  ExpectFiles(kBankFiles, {"", "", "", ""});
  ExpectFiles(kScratchFiles, {"3 a Dropped\r\n", "1\r\n2\r\n3\r\n", "", ""});
}

TEST_F(MultipleChoiceEntryTest, FirstTimeNoticeEmptiesChoiceFilesLeftFromAnEarlierBank) {
  // With no mcquest.dat there is nothing to add to, so N brings the notice. Choices left over from
  // an earlier bank would otherwise stand before those of the first new question.
  WriteFile("mcchoice.001", "old\r\nold\r\nold\r\n");
  WriteFile("mcchoice.002", "old\r\nold\r\nold\r\nold\r\n");
  WriteFile("mcchoice.003", "old\r\n");
  terminal_.Type("N");
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(4), Padded(" THIS IS THE FIRST TIME YOU ENTER DATA INTO MORVA. YOU PRESSED THE WRONG KEY. "));
  EXPECT_FALSE(FileExists("mcquest.dat"));
  EXPECT_EQ(ReadFile("mcchoice.001"), "old\r\nold\r\nold\r\n") << "emptied only after the key";

  terminal_.Type("N");
  terminal_.Type("n");  // the notice's key, any key
  // After the notice entry goes straight on to the count, with no second Y or N.
  TypeQuestion('4', "First", 'b', {"f1", "f2", "f3", "f4"}, 'y');
  terminal_.Type("q");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned) << ScreenDump();
  ExpectFiles(kBankFiles, {"4 b First\r\n", "", "f1\r\nf2\r\nf3\r\nf4\r\n", ""});
}

TEST_F(MultipleChoiceEntryTest, AChoiceLineHoldsAtMost126Characters) {
  std::string typed;
  for (int i = 0; i < 130; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  terminal_.Type("y3Q\ra");
  terminal_.Type(typed);
  ASSERT_EQ(RunEntry().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(2), typed.substr(0, 80));
  // Of 130 characters typed, 80 fill row 2 and 46 reach row 3, with the cursor after them at
  // column 47.
  EXPECT_EQ(Row(3), Padded(typed.substr(80, 46)));
  EXPECT_EQ(console_.screen().column(), 47);
  EXPECT_EQ(console_.screen().row(), 3);

  terminal_.Type("y3Q\ra");
  // The first choice is cut at 126 characters. In the second the last four keys were never stored,
  // so the backspace removes the 126th character and leaves 125. The third choice is empty, and
  // then y saves and q leaves.
  terminal_.Type(typed + "\r" + typed + "\b\r\ryq");
  ASSERT_EQ(RunEntry().kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("mcchoice.001"),
            typed.substr(0, 126) + "\r\n" + typed.substr(0, 125) + "\r\n\r\n");
  // With a single question saved into a new bank, the scratch file and the bank file hold the same
  // lines.
  EXPECT_EQ(ReadFile("mctemc1.dat"), ReadFile("mcchoice.001"));
}

}  // namespace
}  // namespace morva::test
