/*
 * Runs the true/false listing on a scripted console and checks what reaches the printer byte by
 * byte and what shows on the screen row by row. A test writes the bank file, queues keys or
 * printer refusals, then runs the listing, which ends as Returned or as WaitingForKey. A run is
 * not resumed: the next one starts the function from its beginning, while the printer's record
 * carries on.
 */
#include "truefalse/TrueFalseListing.h"

#include "truefalse/TrueFalseMenu.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

constexpr const char* kHeading = "   MORVA -- Questions listing \r\n--------------------------------\r\n  \r\n";

class TrueFalseListingTest : public ConsoleTest {
 protected:
  TrueFalseListingTest() {
    StartAsFromABankMenu();
  }
  RunResult RunListing() {
    return Run([](Console& c) { TrueFalseListing(c); });
  }
};

TEST_F(TrueFalseListingTest, PrintsEachQuestionWithItsCodeAndAnswerAndShowsItWithoutTheAnswer) {
  // A question's code is its line in the bank counted from 1, so the second line, which has an
  // answer but no text, still takes code 2. It prints as "2, ", nothing, then "   Ans:F", hence
  // the four spaces.
  WriteFile("tfquest.dat", "T The earth is round\r\nF \r\nF Ice is hot\r\n");
  ASSERT_EQ(RunListing().kind, RunResult::Returned) << "no key is waited for";
  EXPECT_EQ(printer_.bytes(), std::string(kHeading) +
                                  "1, The earth is round   Ans:T\r\n  \r\n"
                                  "2,    Ans:F\r\n  \r\n"
                                  "3, Ice is hot   Ans:F\r\n  \r\n");
  EXPECT_EQ(Row(1), Padded("1,  The earth is round"));
  EXPECT_EQ(Row(2), Padded("2,  "));
  EXPECT_EQ(Row(3), Padded("3,  Ice is hot"));
  EXPECT_EQ(Row(4), Padded(""));
  EXPECT_EQ(TextColourAt(1, 1), Cyan);
  EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
}

// An empty file counts as a bank with no questions; the no-data screen is for a missing one.
TEST_F(TrueFalseListingTest, EmptyBankPrintsOnlyTheHeading) {
  WriteFile("tfquest.dat", "");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), kHeading);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
}

TEST_F(TrueFalseListingTest, TheTenthQuestionTakesTwoDigitsAndTheScreenCopyScrolls) {
  std::string bank;
  for (int i = 1; i <= 30; ++i) bank += (i % 2 ? "T q" : "F q") + std::to_string(i) + "\r\n";
  WriteFile("tfquest.dat", bank);
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  const std::string& printed = printer_.bytes();
  EXPECT_NE(printed.find("\r\n  \r\n9, q9   Ans:T\r\n  \r\n10, q10   Ans:F\r\n  \r\n11, q11"), std::string::npos);
  // "9, q9   Ans:T" is 13 characters plus CR LF, 15 in all, and a 4-byte spacer line follows each
  // question. Codes 10 to 30 add one digit to the code and one to the text, giving 17.
  EXPECT_EQ(printed.size(), std::string(kHeading).size() + 9 * (15 + 4) + 21 * (17 + 4));
  // 30 lines from row 1: the first six have scrolled away.
  EXPECT_EQ(Row(1), Padded("7,  q7"));
  EXPECT_EQ(Row(4), Padded("10,  q10"));
  EXPECT_EQ(Row(24), Padded("30,  q30"));
  EXPECT_EQ(Row(25), Padded(""));
}

// A bank edited by hand may hold control bytes: on the screen they are
// glyphs, on paper plain stand-ins, never the codes a printer or a terminal
// reading the printout would obey.
TEST_F(TrueFalseListingTest, TextBytesReachThePrinterAsPlainText) {
  // The NUL is appended as a char because a string built from a literal would stop at it.
  WriteFile("tfquest.dat", std::string("T tab\there esc\x1b[31mred bel\x07 ff\x0c nul") + '\0' +
                               " del\x7f end\r\nF \xe1\xe9\xfe\xff \x01\x10\x1f\r\n");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  // Each control byte becomes one printable character, so lengths stay the same: tab gives o,
  // escape <, NUL a space and DEL ^. Bytes from 0x80 up pass unchanged.
  EXPECT_EQ(printer_.bytes(), std::string(kHeading) + "1, tabohere esc<[31mred bel* ff* nul  del^ end   Ans:T\r\n  \r\n" +
                                  "2, \xe1\xe9\xfe\xff *>v   Ans:F\r\n  \r\n");
  EXPECT_EQ(Row(1), Padded("1,  tab○here esc←[31mred bel• ff♀ nul  del⌂ end")) << "shown as their glyphs";
  EXPECT_EQ(Row(2), Padded("2,  ßΘ■\u00a0 ☺►▼"));
}

TEST_F(TrueFalseListingTest, MissingBankShowsTheNoDataScreenAndPrintsNothing) {
  ASSERT_EQ(RunListing().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  terminal_.Type("\r");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "");
  EXPECT_EQ(printer_.writes(), 0);
  EXPECT_FALSE(FileExists("tfquest.dat"));
}

TEST_F(TrueFalseListingTest, PrinterRefusingTheHeadingAbortsTheListing) {
  WriteFile("tfquest.dat", "T one\r\nF two\r\n");
  printer_.RefuseNext(1, 152);
  ASSERT_EQ(RunListing().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded(" Did you turn on your printer? I do not think that your printer is on line."));
  EXPECT_EQ(Row(8), Padded(" Please check your printer and start again. Press any key ... "));
  EXPECT_EQ(TextColourAt(2, 8), Cyan);
  for (int row = 9; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;

  // Through the menu: after the key, nothing printed and the menu again.
  printer_.RefuseNext(1, 152);
  terminal_.Type("4x");
  ASSERT_EQ(Run([](Console& c) { TrueFalseMenu(c); }).kind, RunResult::WaitingForKey);
  EXPECT_EQ(printer_.bytes(), "");
  // One refused write per run, the direct one and the one through the menu: the listing gives up
  // without trying again.
  EXPECT_EQ(printer_.writes(), 2);
  EXPECT_EQ(Row(2).substr(0, 3 + 22 + 24), "║                      MORVABANK - TRUE & FALSE");
  EXPECT_EQ(Row(7), Padded("║    1,  ENTER NEW QUESTION(S) INTO MORVA" + std::string(37, ' ') + "║"));
}

}  // namespace
}  // namespace morva::test
