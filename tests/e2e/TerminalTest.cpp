// What reaches the real terminal: the cost of a redraw, and windows that are
// too small or larger than the screen.

#include <cstdio>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

const std::string kTopEdge = "╔" + Repeat("═", 77) + "╗";
const std::string kNotice = "MORVA needs a window of at least 80 x 25: please make it larger.";

class TerminalTest : public E2eTest {};

// An ignored key redraws a menu that looks the same: nothing is sent.
TEST_F(TerminalTest, BytesSentForTheMainMenuAndForAnIgnoredKey) {
  Session& s = Start();
  ASSERT_TRUE(s.WaitForText("to exit:"));

  s.MarkOutput();
  s.Type(" ");
  ASSERT_TRUE(s.WaitForText("M A I N  M E N U"));
  s.Settle();
  const std::size_t menuBytes = s.OutputSinceMark();

  // "4" redraws the menu into the virtual screen. The first time, the blanks
  // outside the frame (column 80, row 25) change their unseen text colour,
  // since the screen is now cleared after the menu's dark grey title rather
  // than after the title screen's brown prompt: nothing visible changes, so
  // nothing should be sent either time.
  auto ignoredKey = [&] {
    s.MarkOutput();
    s.Type("4");
    s.Settle(400);
    return s.OutputSinceMark();
  };
  const std::size_t firstIgnoredKeyBytes = ignoredKey();
  const std::size_t ignoredKeyBytes = ignoredKey();
  ASSERT_FALSE(s.exited());
  EXPECT_TRUE(s.WaitForText("M A I N  M E N U"));

  RecordProperty("main_menu_bytes", static_cast<int>(menuBytes));
  RecordProperty("first_ignored_key_bytes", static_cast<int>(firstIgnoredKeyBytes));
  RecordProperty("ignored_key_bytes", static_cast<int>(ignoredKeyBytes));
  std::printf(
      "bytes to the terminal: main menu drawn once %zu; ignored key at the main menu %zu the first time, %zu "
      "after that\n",
      menuBytes, firstIgnoredKeyBytes, ignoredKeyBytes);
  EXPECT_GT(menuBytes, 0u);
  EXPECT_LE(menuBytes, 1000u);
  EXPECT_EQ(firstIgnoredKeyBytes, 0u);
  EXPECT_EQ(ignoredKeyBytes, 0u);

  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

// The bytes each main screen costs when it is drawn, with a bound for each
// (about a fifth above what it costs today), so that a change that draws
// more than the screen changed is seen.
TEST_F(TerminalTest, BytesSentForEachMainScreen) {
  Session& s = Start();
  std::string report;
  auto measure = [&](const char* name, const char* keys, const char* shows, std::size_t bound) {
    s.MarkOutput();
    s.Type(keys);
    EXPECT_TRUE(s.WaitForText(shows)) << name;
    s.Settle();
    const std::size_t bytes = s.OutputSinceMark();
    RecordProperty(name, static_cast<int>(bytes));
    report += std::string(" ") + name + " " + std::to_string(bytes) + ";";
    EXPECT_GT(bytes, 0u) << name;
    EXPECT_LE(bytes, bound) << name;
  };
  measure("title_screen", "", "to exit:", 5200);  // from the start, curses' set-up included
  measure("main_menu", " ", "M A I N  M E N U", 1000);
  measure("true_false_menu", "2", "MORVABANK - TRUE & FALSE", 700);
  measure("erase_or_append_prompt", "1", "FIRST. --", 950);
  measure("question_screen", "Y", "Enter new question", 550);
  measure("answer_save_and_continue_prompts", "\rTn", "to the previous menu.", 300);
  measure("true_false_menu_again", "q", "MORVABANK - TRUE & FALSE", 1850);
  measure("main_menu_again", "5", "M A I N  M E N U", 560);
  measure("multiple_choice_menu", "1", "MORVABANK - MULTIPLE CHOICE", 680);
  measure("no_data_screen", "4", "No data had been entered", 580);
  measure("multiple_choice_menu_again", " ", "MORVABANK - MULTIPLE CHOICE", 1900);
  s.Type("5");
  ASSERT_TRUE(s.WaitForText("M A I N  M E N U"));
  measure("header_maker", "3", "HEADER MAKER", 1000);
  measure("main_menu_from_the_header_maker", "0", "M A I N  M E N U", 1000);
  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
  std::printf("bytes to the terminal for each screen:%s\n", report.c_str());
}

TEST_F(TerminalTest, ASmallWindowShowsANoticeAndKeepsTheKeysTypedMeanwhile) {
  LaunchOptions options;
  options.columns = 70;
  options.rows = 20;
  Session& s = Start(options);
  ASSERT_TRUE(s.WaitForRow(1, kNotice));
  EXPECT_EQ(s.Screen().find("to exit:"), std::string::npos);

  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText("to exit:"));
  EXPECT_EQ(s.Row(1), Padded(kTopEdge));
  EXPECT_EQ(s.Screen().find(kNotice), std::string::npos);

  s.Resize(70, 20);
  ASSERT_TRUE(s.WaitForRow(1, kNotice));
  // Any key at the title, then 2 at the main menu, typed while too small.
  s.Type("\r2");
  s.Settle(200);
  EXPECT_EQ(s.Screen().find("MORVABANK"), std::string::npos) << s.ScreenDump();

  // Larger than the screen: it sits at the top left.
  s.Resize(100, 30);
  ASSERT_TRUE(s.WaitForText("MORVABANK - TRUE & FALSE"));
  EXPECT_EQ(s.Row(1), Padded(kTopEdge, 100));
  EXPECT_EQ(s.Row(23), Padded("╚" + Repeat("═", 77) + "╝", 100));
  EXPECT_EQ(s.Row(26), Padded("", 100));
  EXPECT_EQ(s.Screen().find(kNotice), std::string::npos);

  s.Type("5");
  ASSERT_TRUE(s.WaitForText("M A I N  M E N U"));
  s.Type("5");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 0);
}

}  // namespace
}  // namespace morva::e2e
