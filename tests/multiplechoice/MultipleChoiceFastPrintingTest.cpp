/*
 * Runs MultipleChoiceFastPrinting against a small bank and checks the printed test, the screen and
 * answer.dat. The mode asks for a count, then takes codes from as many typed lines as it needs,
 * printing each question under its place in the test and noting its answer. Once the count is
 * reached it offers the answer key, which P prints. Runs start over each time, but the printer's
 * bytes add up across the runs of one test.
 */
#include "multiplechoice/MultipleChoiceFastPrinting.h"

#include "multiplechoice/MixedBank.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class MultipleChoiceFastPrintingTest : public ConsoleTest {
 protected:
  MultipleChoiceFastPrintingTest() {
    StartAsFromABankMenu();
  }
  RunResult RunFast() {
    return Run([](Console& c) { MultipleChoiceFastPrinting(c); });
  }
};

TEST_F(MultipleChoiceFastPrintingTest, CodesTypedAheadArePrintedNumberedWithTheirChoicesThenTheNumberedKey) {
  WriteMixedBank();
  // A leftover answer, so that the empty file checked after the first run shows that the old key
  // was dropped.
  WriteFile("answer.dat", "T\r\n");
  terminal_.Type("4\r");
  terminal_.Type("3 1 3\r");  // one code short: the mode waits, with no prompt
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  // Code 3 is printed twice, as numbers 1 and 3: a question may be repeated and is numbered by its
  // place in the test, not by its code.
  EXPECT_EQ(printer_.bytes(), " \r\n" + Printed(3, 1) + " \r\n" + Printed(1, 2) + " \r\n" + Printed(3, 3));
  EXPECT_EQ(Row(7), Padded("3 1 3"));
  EXPECT_EQ(Row(8), Padded("")) << ScreenDump();
  EXPECT_EQ(console_.screen().row(), 8);
  EXPECT_EQ(ReadFile("answer.dat"), "") << "flushed only once the test is made";

  terminal_.Type("4\r3 1 3\r");
  terminal_.Type("4\r");
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  const std::string rows[] = {
      "                           FAST PRINTING MODE                    ",
      "                           ==================                    ",
      "How many questions will be in this test?", "4",
      "Please turn on your printer and make sure that it is ON LINE .",
      "Enter the codes of the questions.", "3 1 3", "4",
      kKeyOffer1, kKeyOffer2, "",
  };
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(28, 1), Red);
  EXPECT_EQ(TextColourAt(1, 3), Yellow);
  EXPECT_EQ(TextColourAt(1, 5), Yellow);
  EXPECT_EQ(TextColourAt(1, 6), White);
  EXPECT_EQ(TextColourAt(1, 7), Cyan);
  EXPECT_EQ(TextColourAt(1, 9), DarkGrey);
  EXPECT_EQ(TextColourAt(42, 10), DarkGrey);
  EXPECT_EQ(console_.screen().row(), 11);
  // The answers follow the codes 3, 1, 3 and 4, giving c, a, c and b, one line for each question
  // in the test.
  EXPECT_EQ(ReadFile("answer.dat"), "c\r\na\r\nc\r\nb\r\n");

  // Marks where the earlier output ends, so that only the third run's bytes are compared.
  const std::size_t before = printer_.bytes().size();
  terminal_.Type("4\r3 1 3\r4\rp");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes().substr(before), " \r\n" + Printed(3, 1) + " \r\n" + Printed(1, 2) + " \r\n" + Printed(3, 3) + " \r\n" +
                                  Printed(4, 4) + kKeyHeading + "1,  c\r\n2,  a\r\n3,  c\r\n4,  b\r\n");
  EXPECT_EQ(console_.lineLimit(), 126u);
}

TEST_F(MultipleChoiceFastPrintingTest, CodesOnTheCountsLineAreDiscardedAndRefusedCodesNotCounted) {
  WriteMixedBank();
  // Were the two codes after the count kept, question 1 would be printed twice and the test would
  // already be full.
  terminal_.Type("2 1 1\r");
  // Codes 5 and -1 are refused around 2, and 0 before 4; as refusals do not count, 2 and 4 fill
  // the test of two. The 3 left on the line is not printed, and the x declines the key.
  terminal_.Type("5 2 -1\r0 4 3\rx");
  ASSERT_EQ(RunFast().kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(printer_.bytes(), " \r\n" + Printed(2, 1) + " \r\n" + Printed(4, 2));
  EXPECT_EQ(Row(7), Padded("5 2 -1"));
  EXPECT_EQ(Row(8), Padded("The MORVA has no question with the code 5!"));
  EXPECT_EQ(Row(9), Padded("The MORVA has no question with the code -1!"));
  EXPECT_EQ(Row(10), Padded("0 4 3"));
  EXPECT_EQ(Row(11), Padded("The MORVA has no question with the code 0!"));
  EXPECT_EQ(Row(12), Padded(kKeyOffer1));
  EXPECT_EQ(ReadFile("answer.dat"), "e\r\nb\r\n");
}

TEST_F(MultipleChoiceFastPrintingTest, OfflinePrinterThenReadyWithTheTypedCodesStillPending) {
  WriteMixedBank();
  printer_.RefuseNext(1);
  terminal_.Type("2\r2 3\r");
  terminal_.Type(" ");  // the offline prompt's key; no code is typed again
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  // The refused question appears once and in full, and code 3 from the same line still follows
  // after the prompt's key.
  EXPECT_EQ(printer_.bytes(), " \r\n" + Printed(2, 1) + " \r\n" + Printed(3, 2));
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(TextColourAt(2, 8), Cyan);
  EXPECT_EQ(Row(9), Padded(kKeyOffer1)) << ScreenDump();
}

TEST_F(MultipleChoiceFastPrintingTest, MissingBankAfterTheCountEmptiesTheKeyAndGivesTheLineLimitBack) {
  // The bank is looked for only after the count is typed, yet an answer file from an earlier test
  // must not outlive the attempt.
  WriteFile("answer.dat", "c\r\n");
  terminal_.Type("3\r");
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  EXPECT_EQ(ReadFile("answer.dat"), "");
  terminal_.Type("3\r ");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(console_.lineLimit(), 126u);
  EXPECT_EQ(printer_.writes(), 0);
}

TEST_F(MultipleChoiceFastPrintingTest, ACodeThatIsNotANumberEndsTheProgramAfterTheBoxKeepingTheAnswers) {
  WriteMixedBank();
  // Question 2 is printed before the x is reached; the 4 after it never is.
  terminal_.Type("3\r2 x 4\r");
  RunResult r = RunFast();
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(terminal_.pausedMs(), 13250);
  EXPECT_EQ(RowBytes(6).substr(29, 18), "   C A U T I O N !");
  EXPECT_EQ(printer_.bytes(), " \r\n" + Printed(2, 1));
  // Ending the program must still write out the answer noted so far, although the test is one of
  // three questions.
  EXPECT_EQ(ReadFile("answer.dat"), "e\r\n");
}

}  // namespace
}  // namespace morva::test
