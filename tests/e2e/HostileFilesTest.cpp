// Files that are not what the program expects: a FIFO or a directory in
// place of a bank, a scratch file or the answer key file, a symbolic link
// planted under one of the program's names, a bank that cannot be read, a
// bank whose texts hold terminal control sequences. Nothing hangs, nothing is
// erased or written through a link, and no byte of a bank reaches the
// terminal raw.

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

// In a folder others can write, someone plants a link under one of the
// program's names, pointing at a file of the user who will run it.
struct PlantedLink {
  const char* name;
  const char* link;
  bool printerUnset;  // lpt1.txt is the printer
  const char* keys;   // from the main menu
  const char* shown;
  int exitCode;  // -1: the program goes on
};

void PrintTo(const PlantedLink& c, std::ostream* os) { *os << c.name; }

class PlantedLinkTest : public E2eTest, public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinkTest, IsNeverWrittenThrough) {
  const PlantedLink& c = GetParam();
  const std::string notes = "T the victim's own notes\r\n";
  WriteFile("notes.txt", notes);
  WriteFile("tfquest.dat", "T One.\r\n");
  for (const char* file : {"mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}) WriteFile(file, "");
  std::filesystem::remove(dir() / c.link);
  ASSERT_EQ(::symlink((dir() / "notes.txt").c_str(), (dir() / c.link).c_str()), 0);
  if (std::string_view(c.link) == "tfquest.dat") {
    // A bank link is followed only when it is the user's own.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
    ASSERT_EQ(::lchown((dir() / c.link).c_str(), 65534, 65534), 0);
  }
  LaunchOptions options;
  options.rows = 40;  // room for what is said on standard error at the end
  if (c.printerUnset) options.printer = {PrinterSetting::Unset, ""};
  Session& s = Start(options);
  if (c.keys[0] != '\0') {
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type(c.keys);
  }
  EXPECT_TRUE(s.WaitForText(c.shown)) << s.ScreenDump();
  if (c.exitCode >= 0) {
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.exitCode(), c.exitCode);
  }
  EXPECT_EQ(ReadFile("notes.txt"), notes);
}

INSTANTIATE_TEST_SUITE_P(Links, PlantedLinkTest, ::testing::Values(
    PlantedLink{"true/false scratch file", "tftem.dat", false, "21Y",
                "Runtime error 005 at TrueFalseBank.StartQuestion.", 5},
    PlantedLink{"multiple-choice scratch file", "mctemc2.dat", false, "11Y",
                "Runtime error 005 at MultipleChoiceBank.StartQuestion.", 5},
    PlantedLink{"the lock file", "morva.lck", false, "21N", "Runtime error 005 at TrueFalseBank.OpenForAppend.", 5},
    PlantedLink{"the default printer file", "lpt1.txt", true, "", "Runtime error 005 at OpenPrinterChannel.", 5},
    PlantedLink{"the answer key file is replaced, not written through", "answer.dat", false, "22",
                "Enter the code of the question that you prefer:", -1},
    PlantedLink{"another user's link in place of the bank, erased", "tfquest.dat", false, "21Y",
                "Runtime error 005 at TrueFalseBank.Erase.", 5},
    PlantedLink{"another user's link in place of the bank, listed", "tfquest.dat", false, "24", kNoData, -1}),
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
