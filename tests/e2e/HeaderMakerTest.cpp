// The header maker: lines typed on its framed screen reach the printer as
// typed; a printer that refuses the first line brings the offline prompt.

#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr int kBlue = 1, kDarkGrey = 8;
constexpr const char* kLinesQuestion = "How many lines do you need (0-9)? ";
constexpr const char* kOffline = " Did you turn on your printer? I do not think that your printer is on line.";

class HeaderMakerTest : public E2eTest {};

TEST_F(HeaderMakerTest, ThreeLinesTypedArePrintedAsTyped) {
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("3");
  ASSERT_TRUE(s.WaitForText(kLinesQuestion));
  EXPECT_EQ(s.Row(1), Padded(" ╔" + Repeat("═", 76) + "╗"));
  EXPECT_EQ(s.Row(2), Padded(" ║" + Repeat(" ", 32) + "HEADER MAKER" + Repeat(" ", 32) + "║"));
  EXPECT_EQ(s.Row(5), Padded(" ║ " + std::string(kLinesQuestion) + Repeat(" ", 41) + "║"));
  EXPECT_EQ(s.TextColourAt(4, 5), kBlue);
  EXPECT_EQ(s.Cursor(), std::make_pair(38, 5));

  s.Type("3");
  ASSERT_TRUE(s.WaitForText(" <<<< Press ENTER after each line. >>>> "));
  EXPECT_EQ(s.Cursor(), std::make_pair(2, 10));
  s.Type("MIDTERM TEST IN GEOGRAPHY\r");
  ASSERT_TRUE(s.WaitForText("  < Enter the second line >"));
  EXPECT_EQ(s.Row(10), Padded(" MIDTERM TEST IN GEOGRAPHY"));
  EXPECT_EQ(s.TextColourAt(2, 10), kDarkGrey);

  // A line stops at 79 characters while it is typed.
  const std::string longLine = "Name: " + std::string(94, '.');
  s.Type(longLine);
  ASSERT_TRUE(s.WaitForRow(11, " " + longLine.substr(0, 79)));
  EXPECT_EQ(s.Row(12), Padded(""));
  s.Type("\r");
  ASSERT_TRUE(s.WaitForText("  < Enter the third line >"));
  EXPECT_EQ(s.Row(7), Padded(" ║ " + std::string("  < Enter the third line >") + Repeat(" ", 18 + 31) + "║"));
  s.Type("\r");  // an empty third line
  ASSERT_TRUE(s.WaitForText("M A I N  M E N U"));

  EXPECT_EQ(PrinterBytes(), CrLf({"MIDTERM TEST IN GEOGRAPHY", longLine.substr(0, 79), ""}));

  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

TEST_F(HeaderMakerTest, APrinterOutOfPaperBringsTheRetryPromptAgainAndAgain) {
  LaunchOptions options;
  options.printer = {PrinterSetting::Path, "/dev/full"};
  Session& s = Start(options);
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("3");
  ASSERT_TRUE(s.WaitForText(kLinesQuestion));
  s.Type("1");
  ASSERT_TRUE(s.WaitForText(" <<<< Press ENTER after each line. >>>> "));
  s.Type("FINAL EXAM\r");
  ASSERT_TRUE(s.WaitForRow(6, kOffline));
  EXPECT_EQ(s.Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(s.TextColourAt(2, 6), kDarkGrey);

  // Each key sends the line again, and the paper is still out: the same
  // prompt is drawn again (which the terminal does not even see change).
  s.Type(" ");
  s.Settle(300);
  ASSERT_FALSE(s.exited());
  EXPECT_EQ(s.Row(6), Padded(kOffline));
  EXPECT_EQ(s.Cursor(), std::make_pair(1, 9));
  s.Type("\x03");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 255);
  EXPECT_TRUE(s.WaitForText("^C"));
}

}  // namespace
}  // namespace morva::e2e
