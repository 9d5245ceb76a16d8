/*
 * Scripted keys choose questions from a small bank on disk, and the tests compare what reaches the
 * printer, the screen and answer.dat. For each question the generator reads a code and a number,
 * prints a spacer line, the question and its choices, and adds the right letter to answer.dat.
 * Quitting leads to an offer to print those letters as a key. Printer bytes add up over several
 * runs within a test, while answer.dat starts again with each run.
 */
#include "multiplechoice/MultipleChoiceTestGenerator.h"

#include "multiplechoice/MixedBank.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

constexpr const char* kCodePrompt = "Enter the code of the question that you prefer:";
constexpr const char* kNumberPrompt = "What is the number of this question in this test?";
constexpr const char* kContinue = "Press any key to continue, or press \"Q\" to quit.";

class MultipleChoiceTestGeneratorTest : public ConsoleTest {
 protected:
  MultipleChoiceTestGeneratorTest() {
    StartAsFromABankMenu();
  }
  RunResult RunGenerator() {
    return Run([](Console& c) { MultipleChoiceTestGenerator(c); });
  }
};

TEST_F(MultipleChoiceTestGeneratorTest, QuestionsOfMixedCountsWithTheirChoicesThenTheUnnumberedKey) {
  WriteMixedBank();
  // Code and number may share a line: "3 1" is code 3 printed as number 1, and the blank after
  // Enter answers the continue prompt.
  terminal_.Type("3 1\r ");   // the second three-choice question
  // Here the two prompts are answered on lines of their own: code 2, number 7.
  terminal_.Type("2\r7\rx");  // five choices, labels a to e
  terminal_.Type("3\r3\r\r"); // the same code again
  // The number is printed as typed, even a negative one. "Q" ends the questions, and the "P" that
  // follows accepts the key offer.
  terminal_.Type("4 -2\rQ");
  terminal_.Type("P");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned) << ScreenDump();
  // The key follows the order of asking, codes 3, 2, 3, 4, giving c, e, c, b. The numbers 1, 7, 3
  // and -2 do not appear in it.
  EXPECT_EQ(printer_.bytes(), "  \r\n" + Printed(3, 1) + "  \r\n" + Printed(2, 7) + "  \r\n" + Printed(3, 3) +
                                  "  \r\n" + Printed(4, -2) + kKeyHeading + "   c\r\n   e\r\n   c\r\n   b\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "c\r\ne\r\nc\r\nb\r\n");
}

TEST_F(MultipleChoiceTestGeneratorTest, KeyOfferInDarkGreyBetweenRulersAndDeclined) {
  WriteMixedBank();
  // Answers left by an earlier test; they must be gone once this run has written its own.
  WriteFile("answer.dat", "T\r\nF\r\n");
  terminal_.Type("1 5\rq");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  const std::string ruler(66, '-');
  const std::string rows[] = {
      "Please turn on your printer and make sure that it is ON LINE .",
      kCodePrompt, "1 5", kNumberPrompt, kContinue, ruler, kKeyOffer1, kKeyOffer2, ruler, "",
  };
  // "1 5" answers both prompts, so the number prompt is followed directly by the continue prompt,
  // with no input row between them.
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(1, 1), Yellow);
  EXPECT_EQ(TextColourAt(1, 5), Cyan);
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(TextColourAt(1, row), DarkGrey) << row;
    EXPECT_EQ(TextColourAt(42, row), DarkGrey) << row;
  }
  EXPECT_EQ(console_.screen().row(), 10);
  EXPECT_EQ(ReadFile("answer.dat"), "a\r\n") << "flushed after the question";

  // "q" ends the questions and "x" declines the key. The question is now on paper twice, once for
  // each run, but its answer is in the file only once.
  terminal_.Type("1 5\rqx");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "  \r\n" + Printed(1, 5) + "  \r\n" + Printed(1, 5)) << "no key printed";
  EXPECT_EQ(ReadFile("answer.dat"), "a\r\n");
}

TEST_F(MultipleChoiceTestGeneratorTest, CodesNotInTheBankAreRefusedWithTheRestOfTheirLine) {
  WriteMixedBank();
  WriteFile("mcquest.dat", ReadFile("mcquest.dat") + "\r\n");  // an empty line after the last question
  // After the refused code 5, the second 5 on its line must be dropped; otherwise it would be read
  // as the next code and the "x" and "0" would go to the wrong prompts. Each "x" answers a
  // continue prompt, apart from the last, which declines the key.
  terminal_.Type("5 5\rx0\rx-3\rx2\r4\rqx");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned) << ScreenDump();
  const std::string rows[] = {
      kCodePrompt, "5 5", "The MORVA has no question with the code 5!", kContinue,
      kCodePrompt, "0", "The MORVA has no question with the code 0!", kContinue,
      kCodePrompt, "-3", "The MORVA has no question with the code -3!", kContinue,
      kCodePrompt, "2", kNumberPrompt, "4", kContinue,
  };
  for (int row = 2; row <= 18; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 2])) << row << "\n" << ScreenDump();
  EXPECT_EQ(printer_.bytes(), "  \r\n" + Printed(2, 4));
  // Only the accepted question, code 2, leaves an answer; the refused codes add no line.
  EXPECT_EQ(ReadFile("answer.dat"), "e\r\n");
}

TEST_F(MultipleChoiceTestGeneratorTest, OfflinePrinterBeforeAQuestionThenReady) {
  WriteMixedBank();
  // The one refusal hits the spacer line, the first thing sent for a question, so the run stops at
  // the offline prompt with nothing printed.
  printer_.RefuseNext(1);
  terminal_.Type("3 1\r");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded(" Did you turn on your printer? I do not think that your printer is on line."));
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(TextColourAt(2, 6), Cyan);
  EXPECT_EQ(printer_.bytes(), "") << "nothing of the question before the spacer line is taken";

  printer_.RefuseNext(2);
  // Two refusals take two key presses: the first blank retries and is refused again, the second
  // gets through. No key is left for the continue prompt, where the run stops.
  terminal_.Type("3 1\r  ");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(Row(9), Padded(kContinue)) << "the prompts go on below the offline prompt\n" << ScreenDump();
  EXPECT_EQ(printer_.bytes(), "  \r\n" + Printed(3, 1));
  EXPECT_EQ(printer_.refused(), 3);
  // Refused attempts count as writes: three refusals over both runs, then five lines accepted.
  EXPECT_EQ(printer_.writes(), 3 + 5) << "the spacer line once, then the test line and three choices";
}

TEST_F(MultipleChoiceTestGeneratorTest, MissingBankShowsTheNoDataScreenAndLeavesAnEmptyKey) {
  // An old answer shows that the key file is emptied even when there is no bank to ask from.
  WriteFile("answer.dat", "c\r\n");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  terminal_.Type(" ");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_TRUE(FileExists("answer.dat"));
  EXPECT_EQ(ReadFile("answer.dat"), "");
  EXPECT_EQ(printer_.writes(), 0);
}

TEST_F(MultipleChoiceTestGeneratorTest, AMissingChoiceFileIsTheFatalError) {
  WriteMixedBank();
  std::remove("mcchoice.002");
  // No key has been scripted, yet the run ends instead of waiting: the bank is opened before the
  // first prompt is answered.
  RunResult r = RunGenerator();
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "Runtime error 002 at MultipleChoiceBank.Open.");
  EXPECT_EQ(printer_.writes(), 0);
}

}  // namespace
}  // namespace morva::test
