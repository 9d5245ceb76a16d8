/*
 * Runs MultipleChoiceListing over various contents of mcquest.dat and compares the printed list
 * with its copy on the screen. A question's code is its place in the file, counted from 1. The
 * heading goes to the printer first: if it is refused, the listing stops after a key and no
 * question is shown. The printed entry carries the number of choices and the answer, while the
 * screen copy has only the code and the text.
 */
#include "multiplechoice/MultipleChoiceListing.h"

#include <string>
#include <vector>

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

const std::string kHead =
    "                    MORVA -- Questions listing \r\n"
    "                 --------------------------------\r\n"
    "  \r\n";

class MultipleChoiceListingTest : public ConsoleTest {
 protected:
  MultipleChoiceListingTest() {
    StartAsFromABankMenu();
  }
  RunResult RunListing() {
    return Run([](Console& c) { MultipleChoiceListing(c); });
  }
};

TEST_F(MultipleChoiceListingTest, PrintsEveryQuestionWithCodeCountAndAnswerAndCopiesThemToTheScreen) {
  // Only mcquest.dat is read: there are no choice files at all.
  WriteFile("mcquest.dat", "4 b What is 2+2?\r\n3 a \r\n5 e Last one\r\n");
  ASSERT_EQ(RunListing().kind, RunResult::Returned) << ScreenDump();
  // Question 2 has no text, so its entry goes from the code straight to the two blanks before
  // "Choices".
  EXPECT_EQ(printer_.bytes(), kHead +
                                  "1, What is 2+2?  Choices:4   Ans:b\r\n  \r\n"
                                  "2,   Choices:3   Ans:a\r\n  \r\n"
                                  "3, Last one  Choices:5   Ans:e\r\n  \r\n");
  // The screen puts two blanks after the comma where the printer has one, so the two forms cannot
  // share one expected string.
  EXPECT_EQ(Row(1), Padded("1,  What is 2+2?"));
  EXPECT_EQ(Row(2), Padded("2,  "));
  EXPECT_EQ(Row(3), Padded("3,  Last one"));
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(TextColourAt(1, 1), Cyan);
  EXPECT_EQ(TextColourAt(5, 3), Cyan);
  EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
  EXPECT_EQ(console_.screen().row(), 4);
  // Listing must not create a choice file as a side effect of looking at the bank.
  EXPECT_FALSE(FileExists("mcchoice.001"));
}

TEST_F(MultipleChoiceListingTest, BlankLinesAfterTheLastQuestionAreNoQuestion) {
  // As a text editor may leave the bank: no entry made of nothing is listed.
  WriteFile("mcquest.dat", "3 a One\r\n\r\n  \n\r\n");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), kHead + "1, One  Choices:3   Ans:a\r\n  \r\n");
  EXPECT_EQ(Row(2), Padded(""));
}

TEST_F(MultipleChoiceListingTest, ALastLineCutShortBeforeItsAnswerIsNoQuestion) {
  // The byte 0x1A marks the end of a text file, so the second line has a count and no answer. It
  // is dropped whole instead of being listed with a gap.
  WriteFile("mcquest.dat", "3 a One\r\n4\x1a");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), kHead + "1, One  Choices:3   Ans:a\r\n  \r\n");
}

TEST_F(MultipleChoiceListingTest, AnEmptyBankPrintsTheHeadingAloneAndShowsNothing) {
  // A bank file that is there but empty is not the same as a missing one: the heading is still
  // printed and no message appears.
  WriteFile("mcquest.dat", "");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), kHead);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(console_.screen().row(), 1);
}

TEST_F(MultipleChoiceListingTest, NoBankShowsTheNoDataScreenAndPrintsNothing) {
  ASSERT_EQ(RunListing().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! "));
  // The second run meets the same screen, and any key returns from it.
  terminal_.Type("x");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  EXPECT_TRUE(terminal_.scriptDone());
  EXPECT_EQ(printer_.writes(), 0);
}

TEST_F(MultipleChoiceListingTest, APrinterRefusingTheHeadingAbortsTheListingInCyan) {
  WriteFile("mcquest.dat", "3 a One\r\n4 b Two\r\n");
  printer_.RefuseNext(1);
  ASSERT_EQ(RunListing().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded(" Did you turn on your printer? I do not think that your printer is on line."));
  EXPECT_EQ(Row(8), Padded(" Please check your printer and start again. Press any key ... "));
  EXPECT_EQ(TextColourAt(2, 6), Cyan);
  EXPECT_EQ(TextColourAt(2, 8), Cyan);

  printer_.RefuseNext(1);
  terminal_.Type(" ");
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  // Two runs with one refused write each make two writes; a retry after the key would make it
  // three.
  EXPECT_EQ(printer_.writes(), 2) << "the heading is not sent again";
  EXPECT_EQ(printer_.bytes(), "");
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(Row(row), Padded("")) << "no question shown, row " << row;
  EXPECT_EQ(Row(9), Padded(""));
}

TEST_F(MultipleChoiceListingTest, TheScreenCopyWrapsLongTextsAndScrolls) {
  std::string bank;
  std::vector<std::string> screenRows;
  for (int code = 1; code <= 29; ++code) {
    // The last question is the long one: with "29,  " in front its 120 characters make 125, which
    // take one row of 80 and one of 45.
    std::string text = code == 29 ? std::string(120, 'w') : "Question " + std::to_string(code);
    bank += "3 a " + text + "\r\n";
    std::string shown = std::to_string(code) + ",  " + text;
    for (std::size_t at = 0; at < shown.size(); at += 80) screenRows.push_back(shown.substr(at, 80));
  }
  WriteFile("mcquest.dat", bank);
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  // The last 24 rows written, then the cursor on the blank bottom row.
  for (int row = 1; row <= 24; ++row) {
    // The 29 questions give 30 rows, so 6 have scrolled away: row 1 shows question 7, and row 24
    // the last 45 characters of question 29.
    EXPECT_EQ(Row(row), Padded(screenRows[screenRows.size() - 24 + row - 1])) << row << "\n" << ScreenDump();
  }
  EXPECT_EQ(Row(25), Padded(""));
  EXPECT_EQ(BackgroundAt(1, 25), LightGrey);
}

TEST_F(MultipleChoiceListingTest, CodesGoOnCountingPast32767) {
  std::string bank;
  // A signed 16-bit counter would turn negative after 32767. These empty questions reach code
  // 32768, and the one after them must be 32769.
  for (int i = 0; i < 32768; ++i) bank += "3 a \r\n";
  bank += "5 e Last\r\n";
  WriteFile("mcquest.dat", bank);
  ASSERT_EQ(RunListing().kind, RunResult::Returned);
  const std::string tail = "32768,   Choices:3   Ans:a\r\n  \r\n32769, Last  Choices:5   Ans:e\r\n  \r\n";
  // Guards the subtraction below, which would wrap around if less had been printed than the
  // expected ending.
  ASSERT_GE(printer_.bytes().size(), tail.size());
  EXPECT_EQ(printer_.bytes().substr(printer_.bytes().size() - tail.size()), tail);
  EXPECT_EQ(Row(23), Padded("32768,  "));
  EXPECT_EQ(Row(24), Padded("32769,  Last"));
}

}  // namespace
}  // namespace morva::test
