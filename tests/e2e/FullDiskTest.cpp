// A disk that fills up in the middle of a write: the file-size limit of the
// real program is lowered (SIGXFSZ ignored, so a write past it fails with
// EFBIG) just above what a file holds, so that a commit or a flush gets part
// of its bytes through and then fails. The program ends with the fatal I/O
// error 101, and the files hold what they held before the failed write, or
// the next append open brings them back to it.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr const char* kMcMenu = "MORVABANK - MULTIPLE CHOICE";

// n lines "<prefix>1" to "<prefix>n".
std::vector<std::string> Numbered(const std::string& prefix, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

class FullDiskTest : public E2eTest {
 protected:
  // The program with no file allowed to grow past `bytes`; the printer a
  // device, which the limit does not touch.
  Session& StartLimited(std::size_t bytes) {
    LaunchOptions options;
    options.printer = {PrinterSetting::Path, "/dev/null"};
    options.beforeExec = [bytes] {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {static_cast<rlim_t>(bytes), RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    return Start(options);
  }

  void ExpectFatalDiskError(Session& s, const std::string& place) {
    ASSERT_TRUE(s.WaitForText("Runtime error 101 at " + place + "."));
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.exitCode(), 101);
  }

  void WriteMultipleChoiceBank(const std::string& quest, const std::vector<std::string>& c1) {
    WriteFile("mcquest.dat", quest);
    WriteFile("mcchoice.001", CrLf(c1));
    WriteFile("mcchoice.002", "");
    WriteFile("mcchoice.003", "");
  }

  // A three-choice question typed and saved, from the main menu.
  void SaveThreeChoiceQuestion(Session& s) {
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type("11N");
    ASSERT_TRUE(s.WaitForText("How many choices do you want to provide in this question?"));
    s.Type("3");
    ASSERT_TRUE(s.WaitForText("Enter question, press \"ENTER\" when finished:"));
    s.Type("Which one is new?\rb");
    ASSERT_TRUE(s.WaitForText(" Enter the first choice:"));
    s.Type("new one\rnew two\rnew three\r");
    ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
    s.Type("Y");
  }
};

TEST_F(FullDiskTest, ATrueFalseCommitCutShortLeavesTheBankAsItWas) {
  const std::string bank = CrLf({"T The first question.", "F The second question.", "T The third question."});
  WriteFile("tfquest.dat", bank);
  Session& s = StartLimited(bank.size() + 3);
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("21N");
  ASSERT_TRUE(s.WaitForText("Enter new question, press \"ENTER\" when finished:"));
  s.Type("A question that does not fit on the disk.\rf");
  ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
  s.Type("y");
  ASSERT_NO_FATAL_FAILURE(ExpectFatalDiskError(s, "TrueFalseBank.Commit"));
  EXPECT_EQ(ReadFile("tfquest.dat"), bank);
  EXPECT_EQ(ReadFile("tftem.dat"), CrLf({"F A question that does not fit on the disk."}));
}

// The commit writes the choice lines first, then the question line: either
// write can be the one that fails.
TEST_F(FullDiskTest, AMultipleChoiceCommitCutShortLeavesTheBankAsItWas) {
  struct Case {
    const char* name;
    std::string quest;
    std::vector<std::string> c1;
  };
  const std::string longText(300, 'q');
  const Case cases[] = {
      {"the question line fails", CrLf({"3 a " + longText, "3 c " + longText}), Numbered("a", 6)},
      {"the choice lines fail", CrLf({"3 a Q1", "3 c Q2"}), Numbered(longText, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteMultipleChoiceBank(c.quest, c.c1);
    const std::size_t largest = std::max(c.quest.size(), CrLf(c.c1).size());
    Session& s = StartLimited(largest + 3);
    ASSERT_NO_FATAL_FAILURE(SaveThreeChoiceQuestion(s));
    ASSERT_NO_FATAL_FAILURE(ExpectFatalDiskError(s, "MultipleChoiceBank.Commit"));

    // The choice lines that reached the disk before the question line was
    // tried are taken back before the error ends the program.
    EXPECT_EQ(ReadFile("mcquest.dat"), c.quest);
    EXPECT_EQ(ReadFile("mcchoice.001"), CrLf(c.c1));
    EXPECT_FALSE(std::filesystem::exists(dir() / "morva.jnl"));

    // Started again with room on the disk: the append open changes nothing.
    Session& again = Start();
    ASSERT_TRUE(ReachMainMenu(again));
    again.Type("11N");
    ASSERT_TRUE(again.WaitForText("How many choices do you want to provide in this question?"));
    EXPECT_EQ(ReadFile("mcquest.dat"), c.quest);
    EXPECT_EQ(ReadFile("mcchoice.001"), CrLf(c.c1));
    EXPECT_EQ(ReadFile("mcchoice.002"), "");
    EXPECT_EQ(ReadFile("mcchoice.003"), "");
  }
}

// answer.dat during a test: flushed after every question in the test
// generator, once at the end in the fast printing mode.
TEST_F(FullDiskTest, AnAnswerKeyFlushCutShortKeepsTheAnswersFlushedBefore) {
  struct Case {
    const char* name;
    std::string keys;
    std::string answersLeft;
  };
  const Case cases[] = {
      {"test generator, the third answer", "22" "1 1\r " "2 2\r " "3 3\r", CrLf({"T", "F"})},
      {"fast printing mode, the answers of the whole test", "23" "3\r" "1 2 3\r", ""},
  };
  WriteFile("tfquest.dat", CrLf({"T One.", "F Two.", "T Three."}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session& s = StartLimited(7);  // two key lines fit, a third does not
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type(c.keys);
    ASSERT_NO_FATAL_FAILURE(ExpectFatalDiskError(s, "AnswerKeyFile.Flush"));
    EXPECT_EQ(ReadFile("answer.dat"), c.answersLeft);
  }
}

}  // namespace
}  // namespace morva::e2e
