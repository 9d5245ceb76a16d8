/*
 * Checks that bytes are added to a data file as a whole or not at all. A commit goes through Lock,
 * Open, Add and Commit in that order, with morva.lck as the lock file and morva.jnl as the
 * journal, which is gone after a commit that worked. Each refusal must come back as an error
 * number and leave the data files as they were.
 */
#include "console/files/GuardedCommit.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "bank/TrueFalseBank.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class GuardedCommitTest : public ConsoleTest {
 protected:
  // `bytes` added to f.dat by one commit, as a bank commit adds a line.
  int AddTo(const char* name, std::string_view bytes) {
    // The first step that fails ends the attempt and its error number is returned, so a test
    // cannot tell from the number alone which step refused.
    GuardedCommit commit;
    if (int rc = commit.Lock(); rc != 0) return rc;
    if (int rc = commit.Open(name); rc != 0) return rc;
    commit.Add(name, bytes);
    return commit.Commit();
  }
};

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;  // once "new\r\n" is added
};

class AppendRules : public GuardedCommitTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendRules, ApplyToWhatIsThereAtTheCommit) {
  WriteFile("tfquest.dat", GetParam().before);
  ASSERT_EQ(AddTo("tfquest.dat", "new\r\n"), 0);
  EXPECT_EQ(ReadFile("tfquest.dat"), GetParam().after) << GetParam().name;
  EXPECT_FALSE(FileExists("morva.jnl")) << "cleared once the commit is whole";
}

// The mark is the second of 204 bytes, so it lies before the last 128, which start at index 76.
const std::string kFar = "a\x1a" + std::string(200, 'z') + "\r\n";

INSTANTIATE_TEST_SUITE_P(Files, AppendRules, ::testing::Values(
    AppendCase{"empty", "", "new\r\n"},
    AppendCase{"lines", "a\r\nb\n", "a\r\nb\nnew\r\n"},
    AppendCase{"a last line without its line end is ended first", "T by hand", "T by hand\r\nnew\r\n"},
    AppendCase{"a mark in the last 128 bytes cuts the file", "a\r\n\x1a" "junk", "a\r\nnew\r\n"},
    AppendCase{"a cut that leaves a line open ends it", "a\r\nb\x1a", "a\r\nb\r\nnew\r\n"},
    AppendCase{"a mark further back stays", kFar, kFar + "new\r\n"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(GuardedCommitTest, OnlyAnExistingRegularFileIsOpened) {
  GuardedCommit commit;
  ASSERT_EQ(commit.Lock(), 0);
  // Open does not create: a missing file gives 2 and stays missing.
  EXPECT_EQ(commit.Open("tfquest.dat"), 2);
  EXPECT_FALSE(FileExists("tfquest.dat"));
  std::filesystem::create_directory("mcquest.dat");
  ASSERT_EQ(::mkfifo("mcchoice.001", 0600), 0);
  EXPECT_EQ(commit.Open("mcquest.dat"), 5);
  EXPECT_EQ(commit.Open("mcchoice.001"), 5) << "a FIFO must not hang the program";
}

TEST_F(GuardedCommitTest, ALockHeldByAnotherEndsTheWaitWithAnErrorAndNothingWritten) {
  WriteFile("tfquest.dat", "T kept\r\n");
  // An flock lock belongs to the opened file, not to the process, so this descriptor competes with
  // the one the commit opens although both are in the same process.
  int holder = ::open("morva.lck", O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const std::int64_t before = terminal_.NowMs();
  RunResult r = Run([](Console&) {
    TrueFalseBank bank;
    bank.StartQuestion();
    bank.StageAnswer('F');
    bank.StageText("waits");
    bank.Commit();
  });
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.message, "Runtime error 005 at TrueFalseBank.Commit.");
  EXPECT_GE(terminal_.NowMs() - before, GuardedCommit::kLockWaitMs) << "it waited, watching the keyboard";
  EXPECT_EQ(ReadFile("tfquest.dat"), "T kept\r\n");

  ::flock(holder, LOCK_UN);
  // The same file takes a commit once the lock is free, so the failed attempt left nothing behind
  // that blocks the next.
  EXPECT_EQ(AddTo("tfquest.dat", "F after\r\n"), 0);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T kept\r\nF after\r\n");
  ::close(holder);
}

TEST_F(GuardedCommitTest, LinksInPlaceOfTheLockOrTheJournalAreNotFollowed) {
  WriteFile("notes.txt", "mine\r\n");
  WriteFile("tfquest.dat", "T q\r\n");
  // First the lock is a link, then the journal. Each alone must stop the commit with 5, before
  // anything reaches the link's target or the bank.
  ASSERT_EQ(::symlink("notes.txt", "morva.lck"), 0);
  EXPECT_EQ(AddTo("tfquest.dat", "F x\r\n"), 5);
  ASSERT_EQ(::unlink("morva.lck"), 0);
  ASSERT_EQ(::symlink("notes.txt", "morva.jnl"), 0);
  EXPECT_EQ(AddTo("tfquest.dat", "F x\r\n"), 5);
  EXPECT_EQ(ReadFile("notes.txt"), "mine\r\n");
  EXPECT_EQ(ReadFile("tfquest.dat"), "T q\r\n");
}

}  // namespace
}  // namespace morva::test
