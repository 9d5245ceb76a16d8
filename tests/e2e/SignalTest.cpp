// The program ended from outside while questions are entered or a listing
// runs: SIGTERM, SIGINT and the break key, and the terminal closed under it.
// It ends promptly, leaves the terminal's settings as it found them, and
// loses nothing that was saved.

#include <pty.h>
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
      if (e.exitCode == 255) EXPECT_TRUE(s.Screen().find("^C") != std::string::npos) << s.ScreenDump();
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

}  // namespace
}  // namespace morva::e2e
