// Files that are not what the program expects: a FIFO or a directory in
// place of a bank, a scratch file or the answer key file, a bank that cannot
// be read, a bank whose texts hold terminal control sequences. Nothing hangs,
// nothing is erased, and no byte of a bank reaches the terminal raw.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr const char* kNoData = "No data had been entered into the MORVA before!";

struct OddFile {
  const char* name;
  const char* file;
  bool fifo;          // else a directory
  const char* keys;   // from the main menu
  const char* shown;  // the no-data screen, or the fatal error
  int exitCode;       // -1: the program goes on
};

void PrintTo(const OddFile& c, std::ostream* os) { *os << c.name; }

class OddFileInPlace : public E2eTest, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddFileInPlace, IsRefusedWithoutHangingOrReplacingIt) {
  const OddFile& c = GetParam();
  for (const char* file : {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}) {
    WriteFile(file, file[0] == 't' ? "T One.\r\n" : file[2] == 'q' ? "4 b One\r\n" : file[11] == '2' ? "a\r\nb\r\nc\r\nd\r\n" : "");
  }
  const std::filesystem::path odd = dir() / c.file;
  std::filesystem::remove(odd);
  if (c.fifo) {
    ASSERT_EQ(::mkfifo(odd.c_str(), 0666), 0);
  } else {
    std::filesystem::create_directory(odd);
  }
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type(c.keys);
  EXPECT_TRUE(s.WaitForText(c.shown));
  if (c.exitCode >= 0) {
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.exitCode(), c.exitCode);
  }
  EXPECT_TRUE(c.fifo ? std::filesystem::is_fifo(odd) : std::filesystem::is_directory(odd));
}

INSTANTIATE_TEST_SUITE_P(Files, OddFileInPlace, ::testing::Values(
    OddFile{"true/false bank a FIFO, listing", "tfquest.dat", true, "24", kNoData, -1},
    OddFile{"true/false bank a FIFO, entry", "tfquest.dat", true, "21N",
            "Runtime error 005 at TrueFalseBank.OpenForAppend.", 5},
    OddFile{"true/false bank a directory, fast printing", "tfquest.dat", false, "231\r", kNoData, -1},
    OddFile{"true/false scratch file a FIFO", "tftem.dat", true, "21N",
            "Runtime error 005 at TrueFalseBank.StartQuestion.", 5},
    OddFile{"answer key file a directory", "answer.dat", false, "22", "Runtime error 005 at AnswerKeyFile.Start.", 5},
    OddFile{"multiple-choice bank a directory, listing", "mcquest.dat", false, "14", kNoData, -1},
    OddFile{"multiple-choice bank a directory, entry", "mcquest.dat", false, "11N",
            "Runtime error 005 at MultipleChoiceBank.OpenForAppend.", 5},
    OddFile{"choice file a FIFO, entry", "mcchoice.002", true, "11N",
            "Runtime error 005 at MultipleChoiceBank.OpenForAppend.", 5},
    OddFile{"choice file a FIFO, test generator", "mcchoice.003", true, "12",
            "Runtime error 005 at MultipleChoiceBank.Open.", 5},
    OddFile{"multiple-choice scratch file a directory", "mctemc2.dat", false, "11N",
            "Runtime error 005 at MultipleChoiceBank.StartQuestion.", 5}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

class HostileFilesTest : public E2eTest {};

// Run as root, the program is started as nobody, for whom the mode counts.
TEST_F(HostileFilesTest, ABankThatCannotBeReadIsNoDataToTheReadersAndNeverErased) {
  const std::string bank = "T Kept as it is.\r\n";
  WriteFile("tfquest.dat", bank);
  ASSERT_EQ(::chmod((dir() / "tfquest.dat").c_str(), 0222), 0);
  ASSERT_EQ(::chmod(dir().c_str(), 0777), 0);
  LaunchOptions options;
  if (::geteuid() == 0) {
    options.beforeExec = [] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    };
  }
  for (bool entry : {false, true}) {
    SCOPED_TRACE(entry ? "entry, append" : "listing");
    Session& s = Start(options);
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type(entry ? "21N" : "24");
    if (entry) {
      EXPECT_TRUE(s.WaitForText("Runtime error 005 at TrueFalseBank.OpenForAppend."));
      ASSERT_TRUE(s.WaitForExit());
      EXPECT_EQ(s.exitCode(), 5);
    } else {
      EXPECT_TRUE(s.WaitForText(kNoData));
    }
    ::chmod((dir() / "tfquest.dat").c_str(), 0644);
    EXPECT_EQ(ReadFile("tfquest.dat"), bank);
    ::chmod((dir() / "tfquest.dat").c_str(), 0222);
  }
}

// The listing's copy on the screen shows a bank's bytes as their glyphs:
// an escape sequence in a question text is text, never a command.
TEST_F(HostileFilesTest, ControlSequencesInABankAreShownAsGlyphsNotObeyed) {
  std::string bank;
  for (int i = 0; i < 200000; ++i) bank += "T \x1b[25;1HPWNED\x1b[2J\x1b]0;title\x07\x1b" "c end\r\n";
  WriteFile("tfquest.dat", bank);
  Session& s = Start();
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("24");
  const std::string glyphs = "←[25;1HPWNED←[2J←]0;title•←c end";
  bool seen = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10 * TimeoutScale());
  while (!seen && std::chrono::steady_clock::now() < until) {
    s.Poll(5);
    seen = s.Screen().find(glyphs) != std::string::npos;
    ASSERT_NE(s.Row(25).substr(0, 5), "PWNED") << s.ScreenDump();
  }
  EXPECT_TRUE(seen) << s.ScreenDump();
  ASSERT_TRUE(s.WaitForText("MORVABANK - TRUE & FALSE", 30000));
  EXPECT_EQ(s.Row(25), Padded("")) << s.ScreenDump();
}

}  // namespace
}  // namespace morva::e2e
