// The program ended from outside while questions are entered or a listing
// runs: SIGTERM, SIGINT and the break key, and the terminal closed under it.
// It ends promptly, leaves the terminal's settings as it found them, and
// loses nothing that was saved.

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr const char* kContinuePrompt = "Press any key to continue, or press \"Q\" to the previous menu.";

using Clock = std::chrono::steady_clock;

// The settings of a terminal that nothing has changed: those the program
// started with.
struct termios FreshTerminal() {
  int master = -1, slave = -1;
  struct termios t {};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "openpty failed";
    return t;
  }
  ::tcgetattr(slave, &t);
  ::close(slave);
  ::close(master);
  return t;
}

class SignalTest : public E2eTest {
 protected:
  // From the start to the continue prompt after two saved true/false
  // questions, the bank erased first.
  void SaveTwoQuestions(Session& s) {
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type("21Y");
    for (const char* text : {"First saved.", "Second saved."}) {
      ASSERT_TRUE(s.WaitForGone("Save this question?"));
      ASSERT_TRUE(s.WaitForText("Enter new question, press \"ENTER\" when finished:"));
      s.Type(std::string(text) + "\rt");
      ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
      s.Type("Y");
      ASSERT_TRUE(s.WaitForText(kContinuePrompt));
      if (text[0] == 'F') s.Type(" ");
    }
  }

  // The program in raw mode while it runs, as it found the terminal after.
  void ExpectRawNow(Session& s) {
    const struct termios now = s.Termios();
    EXPECT_FALSE(now.c_lflag & ICANON);
    EXPECT_FALSE(now.c_lflag & ECHO);
  }
  void ExpectRestored(Session& s) {
    const struct termios fresh = FreshTerminal();
    const struct termios after = s.Termios();
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_EQ(after.c_lflag, fresh.c_lflag);
    EXPECT_EQ(after.c_iflag, fresh.c_iflag);
    EXPECT_EQ(after.c_oflag, fresh.c_oflag);
    EXPECT_EQ(after.c_cflag, fresh.c_cflag);
  }

  // Waits for the end after the program was told to end at `since`.
  void ExpectPromptEnd(Session& s, Clock::time_point since, int exitCode) {
    ASSERT_TRUE(s.WaitForExit(2000));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    EXPECT_LE(ms, 2000 * TimeoutScale()) << "the program took " << ms << " ms to end";
    EXPECT_EQ(s.exitCode(), exitCode);
  }
};

struct Ending {
  const char* name;
  std::function<void(Session&)> end;
  int exitCode;
};

TEST_F(SignalTest, EndedAtAPromptItRestoresTheTerminalAndKeepsWhatWasSaved) {
  const Ending endings[] = {
      {"SIGTERM", [](Session& s) { s.Signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGINT, the break key", [](Session& s) { s.Signal(SIGINT); }, 255},
      {"Ctrl-C typed, the break key", [](Session& s) { s.Type("\x03"); }, 255},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    // At the continue prompt, and half-way through typing the next question.
    for (bool midLine : {false, true}) {
      SCOPED_TRACE(midLine ? "while a question is typed" : "at the continue prompt");
      Session& s = Start();
      ASSERT_NO_FATAL_FAILURE(SaveTwoQuestions(s));
      if (midLine) {
        s.Type(" Not saved yet");
        ASSERT_TRUE(s.WaitForText("Not saved yet"));
      }
      ExpectRawNow(s);
      const auto since = Clock::now();
      e.end(s);
      ASSERT_NO_FATAL_FAILURE(ExpectPromptEnd(s, since, e.exitCode));
      ExpectRestored(s);
      if (e.exitCode == 255) {
        EXPECT_TRUE(s.Screen().find("^C") != std::string::npos) << s.ScreenDump();
      }
      EXPECT_EQ(ReadFile("tfquest.dat"), "T First saved.\r\nT Second saved.\r\n");
    }
  }
}

TEST_F(SignalTest, TheTerminalClosedUnderItEndsItAndKeepsWhatWasSaved) {
  Session& s = Start();
  ASSERT_NO_FATAL_FAILURE(SaveTwoQuestions(s));
  const auto since = Clock::now();
  s.Hangup();
  ASSERT_NO_FATAL_FAILURE(ExpectPromptEnd(s, since, 128 + SIGHUP));
  EXPECT_EQ(ReadFile("tfquest.dat"), "T First saved.\r\nT Second saved.\r\n");
}

// A listing of a large bank keeps the program busy writing to the screen
// and the printer; it still answers the end at once.
TEST_F(SignalTest, ALongListingEndsPromptlyOnSigtermOrAHangUp) {
  std::string bank;
  for (int i = 1; i <= 200000; ++i) bank += "T Question number " + std::to_string(i) + " of a large bank.\r\n";
  WriteFile("tfquest.dat", bank);
  for (bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "hang-up" : "SIGTERM");
    Session& s = Start();
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type("24");
    const auto typed = Clock::now();
    while (PrinterBytes().size() < 100000 && Clock::now() - typed < std::chrono::seconds(5)) s.Poll(5);
    const auto since = Clock::now();
    if (hangUp) {
      s.Hangup();
    } else {
      s.Signal(SIGTERM);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectPromptEnd(s, since, 128 + (hangUp ? SIGHUP : SIGTERM)));
    if (!hangUp) ExpectRestored(s);
    EXPECT_EQ(ReadFile("tfquest.dat"), bank);
    const std::size_t printed = PrinterBytes().size();
    EXPECT_GE(printed, 100000u) << "the listing had started";
    EXPECT_LT(printed, bank.size()) << "the listing went on to the end";
  }
}

// Another program holds the bank's lock (a stuck program, a user running
// flock): the save waits, and the break key and the signals end the wait as
// they end any other, with nothing said to be saved.
TEST_F(SignalTest, ASaveWaitingForTheLockEndsOnTheBreakKeyOrASignal) {
  WriteFile("tfquest.dat", "T Kept.\r\n");
  struct Case {
    const char* name;
    std::function<void(Session&)> end;
    int exitCode;
  };
  const Case cases[] = {
      {"SIGTERM", [](Session& s) { s.Signal(SIGTERM); }, 143},
      {"the break key", [](Session& s) { s.Type("\x03"); }, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Session> s = Launch();
    ASSERT_TRUE(ReachMainMenu(*s));
    s->Type("21N");
    ASSERT_TRUE(s->WaitForText("Enter new question, press \"ENTER\" when finished:"));
    const int holder = ::open((dir() / "morva.lck").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    s->Type("Waits for the lock.\rtY");
    s->Poll(300);
    EXPECT_EQ(s->Screen().find(kContinuePrompt), std::string::npos) << "not confirmed while it waits";
    const auto since = Clock::now();
    c.end(*s);
    ASSERT_NO_FATAL_FAILURE(ExpectPromptEnd(*s, since, c.exitCode));
    ::close(holder);
    EXPECT_EQ(ReadFile("tfquest.dat"), "T Kept.\r\n");
  }
}

// A print command that never reads: the listing fills its pipe and waits.
// The wait ends as every wait of the program does, and a printer that takes
// nothing for MORVA_PRINTER_TIMEOUT seconds is a printer that is not ready.
TEST_F(SignalTest, APrinterThatStallsNeverHangsTheProgram) {
  std::string bank;
  for (int i = 1; i <= 3000; ++i) bank += "T A question long enough to fill the pipe of a print command soon, number " +
                                          std::to_string(i) + ".\r\n";
  WriteFile("tfquest.dat", bank);
  struct Case {
    const char* name;
    std::function<void(Session&)> act;  // once the listing waits
    int exitCode;
    const char* shown;
  };
  const Case cases[] = {
      {"SIGTERM", [](Session& s) { s.Signal(SIGTERM); }, 143, nullptr},
      {"SIGHUP", [](Session& s) { s.Signal(SIGHUP); }, 129, nullptr},
      {"the break key", [](Session& s) { s.Type("\x03"); }, 255, "^C"},
      {"the time limit", [](Session&) {}, 152, "Runtime error 152 at PrinterChannel.Write."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchOptions options;
    options.printer = {PrinterSetting::Path, "|sleep 60"};
    options.environment = {"MORVA_PRINTER_TIMEOUT=2"};
    std::unique_ptr<Session> s = Launch(options);
    ASSERT_TRUE(ReachMainMenu(*s));
    s->Type("24");
    ASSERT_TRUE(s->WaitForText("A question long enough"));  // the listing is on its way
    const auto start = Clock::now();
    c.act(*s);
    ASSERT_TRUE(s->WaitForExit(6000 * TimeoutScale()));
    EXPECT_EQ(s->exitCode(), c.exitCode);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5 * TimeoutScale()));
    if (c.shown != nullptr) {
      EXPECT_TRUE(s->WaitForText(c.shown)) << s->ScreenDump();
    }
  }
}

}  // namespace
}  // namespace morva::e2e
