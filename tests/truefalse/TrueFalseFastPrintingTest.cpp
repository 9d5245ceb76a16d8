/*
 * Drives TrueFalseFastPrinting against small generated banks and checks the screen, the bytes sent
 * to the fake printer and the answers kept in answer.dat. The dialogue asks for a count on a line
 * of its own, then takes question codes from one or more lines until that many questions are
 * printed, and last offers the answer key, which "P" or "p" prints. A code is the position of a
 * question in the bank, counted from 1. Printed and kKeyHeading rebuild the expected paper byte by
 * byte, so blanks and line ends count too.
 */
#include "truefalse/TrueFalseFastPrinting.h"

#include "truefalse/TrueFalseEntry.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

constexpr const char* kCountPrompt = "How many questions will be in this test?";
constexpr const char* kOnLine = "Please turn on your printer and make sure that it is ON LINE .";
constexpr const char* kCodes = "Enter the codes of the questions.";
constexpr const char* kOffer1 = "If you want to print out the answer(s) of this test, please insert";
constexpr const char* kOffer2 = "printer paper(if necessary) and press \"P\".";
constexpr const char* kKeyHeading = "  \r\n  \r\n  \r\n    THE ANSWER(S) FOR THIS TEST: \r\n  \r\n  \r\n";

// Question n reads "q<n>"; odd ones are true, even ones false.
std::string Bank(int questions) {
  std::string bank;
  // Bank(2) is "T q1\r\nF q2\r\n", so a printed text reveals its code, and an answer whether that
  // code was odd or even.
  for (int n = 1; n <= questions; ++n) bank += (n % 2 ? "T q" : "F q") + std::to_string(n) + "\r\n";
  return bank;
}

// What the printer gets for the questions of the given codes, numbered 1, 2, 3.
std::string Printed(std::initializer_list<int> codes) {
  std::string out;
  int number = 0;
  // The printed number is the place in the test and the code picks the text: {5, 2} gives "1, q5"
  // and then "2, q2", each after a line with a single blank.
  for (int code : codes) out += " \r\n" + std::to_string(++number) + ", q" + std::to_string(code) + "\r\n";
  return out;
}

class TrueFalseFastPrintingTest : public ConsoleTest {
 protected:
  TrueFalseFastPrintingTest() {
    StartAsFromABankMenu();
  }
  RunResult RunFast() {
    return Run([](Console& c) { TrueFalseFastPrinting(c); });
  }
};

TEST_F(TrueFalseFastPrintingTest, TitleAndCountPrompt) {
  WriteFile("tfquest.dat", Bank(3));
  WriteFile("answer.dat", "F\r\n");
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(1), Padded("                           FAST PRINTING MODE                    "));
  EXPECT_EQ(Row(2), Padded("                           ==================                    "));
  EXPECT_EQ(TextColourAt(28, 1), Red);
  EXPECT_EQ(TextColourAt(28, 2), Red);
  EXPECT_EQ(Row(3), Padded(kCountPrompt));
  EXPECT_EQ(TextColourAt(1, 3), Yellow);
  EXPECT_EQ(console_.screen().row(), 4);
  EXPECT_EQ(ReadFile("answer.dat"), "F\r\n") << "the key is started only after the count";
}

TEST_F(TrueFalseFastPrintingTest, CodesOnOneLinePrintedNumberedThenTheNumberedKey) {
  WriteFile("tfquest.dat", Bank(5));
  terminal_.Type("3\r");
  terminal_.Type("5 2 5\r");
  // This run stops at the offer, so the answers have to be in answer.dat while the program still
  // waits. Code 5 is used twice, and each use gets its own number and answer.
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  const char* rows[] = {kCountPrompt, "3", kOnLine, kCodes, "5 2 5", " ", kOffer1, kOffer2, ""};
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 3])) << row << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(1, 5), Yellow);
  EXPECT_EQ(TextColourAt(1, 6), White);
  EXPECT_EQ(TextColourAt(1, 7), Cyan) << "the codes are typed in cyan";
  EXPECT_EQ(TextColourAt(1, 9), Cyan) << "the offer in the colour in effect";
  EXPECT_EQ(TextColourAt(1, 10), Cyan);
  EXPECT_EQ(printer_.bytes(), Printed({5, 2, 5}));
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\nF\r\nT\r\n") << "flushed before the offer";

  terminal_.Type("3\r5 2 5\rP");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  // The printer keeps its bytes over both runs, so the first run's questions come before those of
  // the second, and the key follows once.
  EXPECT_EQ(printer_.bytes(), Printed({5, 2, 5}) + Printed({5, 2, 5}) + kKeyHeading +
                                  "1,  T\r\n2,  F\r\n3,  T\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\nF\r\nT\r\n");
  EXPECT_EQ(console_.lineLimit(), 126u);
}

TEST_F(TrueFalseFastPrintingTest, TwelveQuestionKeyIsNumberedOneToTwelve) {
  WriteFile("tfquest.dat", Bank(12));
  terminal_.Type("12\r1 2 3 4 5 6 7 8 9 10 11 12\rp");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  // The key's numbers are not padded: "9,  T" is followed by "10,  F", one character longer.
  EXPECT_EQ(printer_.bytes(), Printed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) + kKeyHeading +
                                  "1,  T\r\n2,  F\r\n3,  T\r\n4,  F\r\n5,  T\r\n6,  F\r\n"
                                  "7,  T\r\n8,  F\r\n9,  T\r\n10,  F\r\n11,  T\r\n12,  F\r\n");
}

TEST_F(TrueFalseFastPrintingTest, CodesTypedAheadAcrossLinesWithoutPrompts) {
  WriteFile("tfquest.dat", Bank(3));
  terminal_.Type("3\r");
  // An empty line and one of blanks supply no code, so the program reads on until it has three.
  // The lines are echoed as typed, but the request for codes is not repeated.
  terminal_.Type("1\r\r   \r2\r3\r");
  terminal_.Type("x");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), Printed({1, 2, 3}));
  const char* rows[] = {kCodes, "1", "", "   ", "2", "3", " ", kOffer1, kOffer2};
  for (int row = 6; row <= 14; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 6])) << row << "\n" << ScreenDump();
}

TEST_F(TrueFalseFastPrintingTest, CodesTypedOnTheCountsLineAreDiscarded) {
  WriteFile("tfquest.dat", Bank(3));
  // The count takes the 2 and the rest of its line is dropped. Were the two 3s kept, they would be
  // printed in place of codes 1 and 2.
  terminal_.Type("2 3 3\r");
  terminal_.Type("1 2\rn");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), Printed({1, 2}));
}

TEST_F(TrueFalseFastPrintingTest, CountOfZeroOrLessStillPrintsOneQuestion) {
  WriteFile("tfquest.dat", Bank(3));
  for (const char* count : {"0", "-4"}) {
    terminal_.Type(count);
    // Counts of 0 and -4 act like 1: code 3 is printed and code 1 is dropped with the rest of the
    // line. The second run also starts answer.dat anew, so one answer is left in it.
    terminal_.Type("\r3 1\rn");
    ASSERT_EQ(RunFast().kind, RunResult::Returned) << count;
    EXPECT_EQ(ReadFile("answer.dat"), "T\r\n") << count;
  }
  EXPECT_EQ(printer_.bytes(), Printed({3}) + Printed({3}));
}

TEST_F(TrueFalseFastPrintingTest, CodesBeyondTheCountAreDiscardedAndTheLineLimitIsBack) {
  WriteFile("tfquest.dat", Bank(3));
  terminal_.Type("2\r1 2 3\rn");
  terminal_.Type("7\r");
  std::int16_t next = 0;
  ASSERT_EQ(Run([&](Console& c) {
              TrueFalseFastPrinting(c);
              EXPECT_EQ(c.lineLimit(), 126u);
              // ReadNumber has to find the 7 from the next line. If the surplus code 3 were still
              // pending, it would be returned here instead.
              next = c.ReadNumber().value;
            }).kind,
            RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), Printed({1, 2}));
  EXPECT_EQ(next, 7) << "the third code is gone";
}

TEST_F(TrueFalseFastPrintingTest, ALongListFitsOnOneLine) {
  WriteFile("tfquest.dat", Bank(3));
  std::string codes;
  for (int i = 0; i < 399; ++i) codes += "3 ";
  codes += "2";  // 799 characters: the last one is not taken
  terminal_.Type("400\r");
  terminal_.Type(codes + "1\r");
  // The long line yields 399 codes, and the 2 and 1 typed at its end do not fit. The 400th code
  // therefore comes from this line.
  terminal_.Type("1\rn");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  const std::string printed = printer_.bytes();
  // Each of the last two entries has 12 characters: three for the blank line and nine for the
  // numbered one.
  EXPECT_EQ(printed.substr(printed.size() - 24), " \r\n399, q3\r\n \r\n400, q1\r\n");
  EXPECT_EQ(console_.lineLimit(), 126u);
}

TEST_F(TrueFalseFastPrintingTest, CodesNotInTheBankAreRefusedAndNotCounted) {
  WriteFile("tfquest.dat", Bank(3));
  terminal_.Type("2\r");
  // The bank has codes 1 to 3, so 9, 0 and -2 each bring a message and use up no number. Code 2 is
  // printed as question 2 and still completes the count.
  terminal_.Type("1 9 0 -2 2\rn");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), Printed({1, 2}));
  EXPECT_EQ(ReadFile("answer.dat"), "T\r\nF\r\n");
  EXPECT_EQ(Row(8), Padded("The MORVA has no question with the code 9!")) << ScreenDump();
  EXPECT_EQ(Row(9), Padded("The MORVA has no question with the code 0!"));
  EXPECT_EQ(Row(10), Padded("The MORVA has no question with the code -2!"));
  EXPECT_EQ(Row(11), Padded(" "));
}

TEST_F(TrueFalseFastPrintingTest, OfflinePrinterKeepsTheTypedCodesPending) {
  WriteFile("tfquest.dat", Bank(3));
  // The refused write takes no bytes, so repeating it after the key neither loses nor doubles
  // text. Codes 3 and 1 have to outlast the prompt, and its key "k" must not be read as part of
  // the list.
  printer_.RefuseNext(1, 159);
  terminal_.Type("2\r3 1\r");
  terminal_.Type("k");  // the prompt's key
  terminal_.Type("n");
  ASSERT_EQ(RunFast().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), Printed({3, 1}));
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(TextColourAt(2, 8), Cyan);
  EXPECT_EQ(Row(9), Padded(" "));
  EXPECT_EQ(Row(10), Padded(kOffer1));
}

TEST_F(TrueFalseFastPrintingTest, LetterInTheListShowsTheBoxAndEndsTheProgramKeepingTheAnswers) {
  WriteFile("tfquest.dat", Bank(4));
  terminal_.Type("3\r");
  terminal_.Type("4 x 2\r");
  // The list is worked through from the left: code 4 is printed and its answer kept before the x
  // is met, and code 2 is not reached.
  RunResult result = RunFast();
  ASSERT_EQ(result.kind, RunResult::Ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.message, "");
  // The pauses add up on the scripted clock, so the test does not spend this time waiting.
  EXPECT_EQ(terminal_.pausedMs(), 13250);
  EXPECT_EQ(printer_.bytes(), Printed({4}));
  EXPECT_EQ(ReadFile("answer.dat"), "F\r\n");
  const std::string warning = "║      YOU HAVE KEYED IN SOME INVALID VALUE(S)! IN THE FAST-PRINTING MODE,";
  EXPECT_EQ(Row(9).substr(0, warning.size()), warning);
  // Here an offset is a column less one, as each cell is one byte: 29 is column 30, and after
  // three blanks the C stands in column 33, where the colour is checked.
  EXPECT_EQ(RowBytes(6).substr(29, 18), "   C A U T I O N !");
  EXPECT_EQ(TextColourAt(33, 6), Red);
  EXPECT_EQ(Row(25), Padded("")) << "the box stays: nothing written after it";
}

TEST_F(TrueFalseFastPrintingTest, MissingBankAfterTheCountShowsTheNoDataScreen) {
  WriteFile("answer.dat", "T\r\n");
  terminal_.Type("2\r");
  ASSERT_EQ(RunFast().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  // The old "T" is gone although no bank was found: the answers are started anew before the
  // missing bank is noticed.
  EXPECT_EQ(ReadFile("answer.dat"), "");

  // After the key the line limit is back: the entry's question holds 126.
  terminal_.Type("2\r ");
  // A limit still raised for the list of codes would let all 130 letters into the bank. The entry
  // has to cut them to 126, so the limit must be restored on this way out as well.
  terminal_.Type("y" + std::string(130, 'w') + "\rtyq");
  ASSERT_EQ(Run([](Console& c) {
              TrueFalseFastPrinting(c);
              EXPECT_EQ(c.lineLimit(), 126u);
              TrueFalseEntry(c);
            }).kind,
            RunResult::Returned);
  // Counts attempts, refused ones included, so neither run may even have tried to print.
  EXPECT_EQ(printer_.writes(), 0);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T " + std::string(126, 'w') + "\r\n");
}

}  // namespace
}  // namespace morva::test
