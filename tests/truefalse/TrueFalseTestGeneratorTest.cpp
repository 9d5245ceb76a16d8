/*
 * Drives the true/false test generator with typed codes and test numbers and checks the printed
 * questions, the answer key on paper and the key file answer.dat. For a question the generator
 * reads a code and a test number, prints the question, adds its answer to the file and asks
 * whether to go on; after Q it offers to print the key. Starting empties the key file, so it holds
 * the answers of the latest run alone. Each run starts over, which is why scripts repeat earlier
 * keys, while printed bytes accumulate within a test.
 */
#include "truefalse/TrueFalseTestGenerator.h"

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

// The codes 1 to 3 are the line positions, with the answers T, F, T.
constexpr const char* kBank =
    "T Paris is in France\r\n"
    "F The moon is a planet\r\n"
    "T Seven is odd\r\n";

constexpr const char* kOnLine = "Please turn on your printer and make sure that it is ON LINE .";
constexpr const char* kCodePrompt = "Enter the code of the question that you prefer:";
constexpr const char* kNumberPrompt = "What is the number of this question in this test?";
constexpr const char* kContinue = "Press any key to continue, or press \"Q\" to quit.";
// Printed before the answers, and also when the key has none.
constexpr const char* kKeyHeading = "  \r\n  \r\n  \r\n    THE ANSWER(S) FOR THIS TEST: \r\n  \r\n  \r\n";

class TrueFalseTestGeneratorTest : public ConsoleTest {
 protected:
  TrueFalseTestGeneratorTest() {
    StartAsFromABankMenu();
  }
  RunResult RunGenerator() {
    return Run([](Console& c) { TrueFalseTestGenerator(c); });
  }
};

TEST_F(TrueFalseTestGeneratorTest, EmptiesTheKeyThenAsksForTheFirstCode) {
  WriteFile("tfquest.dat", kBank);
  // Two answers of an earlier test, which must be gone before the first code is typed.
  WriteFile("answer.dat", "T\r\nF\r\n");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(ReadFile("answer.dat"), "");
  EXPECT_EQ(Row(1), Padded(kOnLine));
  EXPECT_EQ(TextColourAt(1, 1), Yellow);
  EXPECT_EQ(Row(2), Padded(kCodePrompt));
  EXPECT_EQ(TextColourAt(1, 2), Cyan);
  EXPECT_EQ(Row(3), Padded(""));
  EXPECT_EQ(console_.screen().row(), 3);
  EXPECT_EQ(printer_.bytes(), "");
}

TEST_F(TrueFalseTestGeneratorTest, RepeatedCodesAndTestNumbersAsTypedThenTheUnnumberedKey) {
  WriteFile("tfquest.dat", kBank);
  // Code 2, test number 3, then a space to go on. The test number is a label printed as typed: it
  // may be negative or zero and need not rise, and a code may be used twice.
  terminal_.Type("2\r3\r ");
  terminal_.Type("1\r-5\r ");
  terminal_.Type("2\r0\rq");
  terminal_.Type("p");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), std::string("  \r\n3, The moon is a planet\r\n"
                                          "  \r\n-5, Paris is in France\r\n"
                                          "  \r\n0, The moon is a planet\r\n") +
                                  kKeyHeading + "   F\r\n   T\r\n   F\r\n");
  // The key follows the order of printing, not the test numbers: codes 2, 1, 2 give F, T, F.
  EXPECT_EQ(ReadFile("answer.dat"), "F\r\nT\r\nF\r\n");
}

TEST_F(TrueFalseTestGeneratorTest, CodeAndTestNumberOnOneLineThenTheKeyOffer) {
  WriteFile("tfquest.dat", kBank);
  // The 12 left over from the code's line answers the next prompt, so on the screen no line of
  // input follows the number prompt.
  terminal_.Type("3 12\r");
  terminal_.Type("Q");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  const std::string ruler(66, '-');
  const std::string rows[] = {
      kOnLine, kCodePrompt, "3 12", kNumberPrompt, kContinue, ruler,
      "If you want to print out the answer(s) of this test, please insert",
      "printer paper(if necessary) and press \"P\".", ruler, ""};
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(1, 5), Cyan);
  for (int row = 6; row <= 9; ++row) EXPECT_EQ(TextColourAt(1, row), DarkGrey) << row;
  EXPECT_EQ(console_.screen().row(), 10);
  EXPECT_EQ(printer_.bytes(), "  \r\n12, Seven is odd\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\n") << "flushed after the question";

  // Any key but "P": the key is not printed and stays in the file.
  terminal_.Type("3 12\rQ\r");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "  \r\n12, Seven is odd\r\n  \r\n12, Seven is odd\r\n");
  // One answer, not two: the second run emptied the file before adding its own.
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\n");
}

TEST_F(TrueFalseTestGeneratorTest, LettersAtEitherPromptBringTheCheckAndThePromptAgain) {
  WriteFile("tfquest.dat", kBank);
  terminal_.Type("abc\r");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded("                Please enter an integer value!!!       "));
  EXPECT_EQ(TextColourAt(17, 6), Cyan);

  terminal_.Type("abc\r ");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(12), Padded(""));
  EXPECT_EQ(Row(13), Padded(kCodePrompt)) << ScreenDump();
  EXPECT_EQ(console_.screen().row(), 14);

  // At the test number prompt the rest of the line goes: "2" is not taken.
  terminal_.Type("abc\r 1\rx 2\r ");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(13), Padded(kNumberPrompt)) << ScreenDump();
  EXPECT_EQ(Row(14), Padded(""));
  EXPECT_EQ(printer_.bytes(), "");

  // The refused line costs only the test number: code 1 is kept, and 7 then prints its question.
  terminal_.Type("abc\r 1\rx 2\r 7\rqp");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), std::string("  \r\n7, Paris is in France\r\n") + kKeyHeading + "   T\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\n");
}

TEST_F(TrueFalseTestGeneratorTest, CodesNotInTheBankAreRefusedThenTheTestGoesOnOrEnds) {
  WriteFile("tfquest.dat", kBank);
  terminal_.Type("4 7\r");  // the 7 goes with the refused code
  // Each x answers the continue prompt, and the next code follows at once. 0 and -1 lie outside
  // the codes 1 to 3, so no test number is asked for.
  terminal_.Type("x0\rx-1\rx");
  terminal_.Type("2\r9\r");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  const char* rows[] = {
      kOnLine, kCodePrompt, "4 7", "The MORVA has no question with the code 4!", kContinue,
      kCodePrompt, "0", "The MORVA has no question with the code 0!", kContinue,
      kCodePrompt, "-1", "The MORVA has no question with the code -1!", kContinue,
      kCodePrompt, "2", kNumberPrompt, "9", kContinue, ""};
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(printer_.bytes(), "  \r\n9, The moon is a planet\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "F\r\n");

  // "Q" after a refused code ends the test: its key holds nothing.
  terminal_.Type("8\rqp");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(printer_.bytes(), std::string("  \r\n9, The moon is a planet\r\n") + kKeyHeading);
  // The F of the run before is gone too, since this run began with an empty file.
  EXPECT_EQ(ReadFile("answer.dat"), "");
}

TEST_F(TrueFalseTestGeneratorTest, OfflinePrinterBeforeAQuestionThenReady) {
  WriteFile("tfquest.dat", kBank);
  // The first try is refused after the test number and the second after the key a, so the run
  // stops at the prompt with both refusals used.
  printer_.RefuseNext(2, 152);
  terminal_.Type("1\r5\r");
  terminal_.Type("a");  // the first prompt's key; the printer is still off
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(TextColourAt(2, 6), Cyan);
  EXPECT_EQ(printer_.bytes(), "") << "the question waits for its spacer line";

  printer_.RefuseNext(2, 152);
  // Here a meets the second refusal and b the try that succeeds; the question is printed once,
  // with nothing repeated from the refused tries.
  terminal_.Type("1\r5\rab");
  terminal_.Type("qp");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), std::string("  \r\n5, Paris is in France\r\n") + kKeyHeading + "   T\r\n");
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(Row(9), Padded(kContinue)) << "the test goes on below the prompt";
}

TEST_F(TrueFalseTestGeneratorTest, MissingBankShowsTheNoDataScreenAndLeavesAnEmptyKey) {
  // The old key is emptied even though there is no bank to make a test from.
  WriteFile("answer.dat", "T\r\nF\r\n");
  ASSERT_EQ(RunGenerator().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  terminal_.Type(" ");
  ASSERT_EQ(RunGenerator().kind, RunResult::Returned);
  EXPECT_TRUE(FileExists("answer.dat"));
  EXPECT_EQ(ReadFile("answer.dat"), "");
  EXPECT_EQ(printer_.writes(), 0);
}

}  // namespace
}  // namespace morva::test
