#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace morva::e2e {

// How long a wait may take before the test fails with a dump of the screen.
constexpr int kDefaultTimeoutMs = 8000;

// Where MORVA_PRINTER points.
struct PrinterSetting {
  enum Kind { FileInTestDirectory, Path, Unset } kind = FileInTestDirectory;
  std::string path;  // the file's name in the test directory, or the path
};

struct LaunchOptions {
  int columns = 80;
  int rows = 25;
  PrinterSetting printer;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;  // more NAME=value settings
  // Runs in the child just before it becomes the program: resource limits,
  // signal dispositions, the user to run as.
  std::function<void()> beforeExec;
  // Where the sanitizers of a sanitized build write their reports (set by
  // E2eTest, which fails a test that leaves one).
  std::filesystem::path reportDirectory;
};

// MORVA_E2E_WRAPPER, a command put before the program (for example
// "valgrind --error-exitcode=99"); every wait then allows for its slowness
// (MORVA_E2E_TIMEOUT_SCALE, 1 unwrapped and 20 wrapped unless set).
int TimeoutScale();

// What a program run without a terminal left behind.
struct PlainRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The real morva binary in a pseudo-terminal, its screen read through a
// terminal emulator. All waits pump the program's output into the emulator,
// so the program never blocks on a full terminal.
class Session {
 public:
  Session(const std::filesystem::path& directory, const LaunchOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Bytes as a terminal sends them: "\r" Enter, "\x1b" "n" Alt+N, "\x03" Ctrl-C.
  void Type(std::string_view bytes);
  // Changes the window size, as a terminal does when its window is resized.
  void Resize(int columns, int rows);
  // Typing that does not wait for the program: the bytes go out as the
  // program takes them, on Poll.
  void TypeLater(std::string_view bytes);
  bool typingPending() const { return !unsent_.empty(); }
  // Sends what it can of the typing, takes output for up to timeoutMs.
  void Poll(int timeoutMs);

  // A signal to the program.
  void Signal(int signal);
  // SIGKILL, then the output it sent before it died, then its end. True
  // when the kill ended it (it had not ended by itself).
  bool Kill();
  // The terminal closed, as when its window is closed: the program sees
  // its terminal hang up. Nothing more is read from it.
  void Hangup();
  // The terminal's settings as the program left them (read through the
  // master side, which reports those of the program's side).
  struct termios Termios() const;

  // Counts each time the row comes to read this text, however briefly,
  // between two looks at the screen: output is fed to the terminal byte by
  // byte while counting.
  void CountShowings(int row, std::string_view text);
  int showings() const { return showings_; }

  ::testing::AssertionResult WaitForText(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  ::testing::AssertionResult WaitForRow(int row, std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  ::testing::AssertionResult WaitForGone(std::string_view text, int timeoutMs = kDefaultTimeoutMs);
  // Waits for the end of the program and takes the rest of its output.
  ::testing::AssertionResult WaitForExit(int timeoutMs = kDefaultTimeoutMs);
  // Takes output until none has come for quietMs.
  void Settle(int quietMs = 300);

  bool exited() const { return exitCode_.has_value(); }
  pid_t pid() const { return pid_; }
  int exitCode() const { return exitCode_.value_or(-1); }

  // Row 1 to rows: the row's text as UTF-8, the full width of the window
  // (80 columns at the default size), blanks where nothing is written.
  std::string Row(int row) const;
  std::string Screen() const;  // all rows, one per line
  std::string ScreenDump() const;  // numbered rows, for failure messages
  // DOS colour numbers of a cell (column and row from 1); -1 for the
  // terminal's default colour.
  int TextColourAt(int column, int row) const;
  int BackgroundAt(int column, int row) const;
  // The cursor, column and row from 1.
  std::pair<int, int> Cursor() const;

  // Counts the bytes the program sends to the terminal from now on.
  void MarkOutput() { mark_ = outputBytes_; }
  std::size_t OutputSinceMark() const { return outputBytes_ - mark_; }

 private:
  bool Pump(int timeoutMs);  // true when output came; sends typing first
  void SendTyping();
  void Reap();
  template <typename Done>
  ::testing::AssertionResult WaitUntil(Done done, int timeoutMs, const std::string& what);

  pid_t pid_ = -1;
  int master_ = -1;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int columns_ = 80;
  int rows_ = 25;
  std::size_t outputBytes_ = 0;
  std::size_t mark_ = 0;
  bool outputClosed_ = false;
  std::optional<int> exitCode_;
  std::string unsent_;
  int watchRow_ = 0;
  std::string watchText_;
  bool watchShown_ = false;
  int showings_ = 0;
};

// Each test runs in an empty directory of its own, the program's current
// directory, with the printer a file there unless the test says otherwise.
class E2eTest : public ::testing::Test {
 protected:
  E2eTest();
  ~E2eTest() override;
  void TearDown() override;

  Session& Start(LaunchOptions options = {});
  Session& session() { return *session_; }
  // A session of the test's own keeping, beside the one Start makes (two
  // programs at once in the one directory).
  std::unique_ptr<Session> Launch(LaunchOptions options = {});
  // Fails the test for each sanitizer report that a program left; also
  // done when the test ends.
  void ExpectNoSanitizerReports();

  // Runs the binary with standard input not a terminal (/dev/null) and
  // standard output and error captured, in the test's directory or in
  // `directory` (a folder inside it).
  PlainRun RunWithoutTerminal(const std::vector<std::string>& arguments, const std::filesystem::path& directory = {});

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path printerPath() const { return dir_ / "printer.txt"; }
  std::string PrinterBytes() const;  // empty when the file does not exist
  // For what the program does without showing it (a listing returns to its
  // menu without a wait, so the terminal sees the menu only): waits until the
  // file holds these bytes, taking the program's output meanwhile.
  ::testing::AssertionResult WaitForFile(const std::string& name, const std::string& bytes,
                                         int timeoutMs = kDefaultTimeoutMs);
  ::testing::AssertionResult WaitForPrinter(const std::string& bytes, int timeoutMs = kDefaultTimeoutMs) {
    return WaitForFile("printer.txt", bytes, timeoutMs);
  }
  std::string ReadFile(const std::string& name) const;
  void WriteFile(const std::string& name, std::string_view bytes) const;
  bool FileExists(const std::string& name) const;

 private:
  std::filesystem::path dir_;
  std::filesystem::path reports_;
  std::unique_ptr<Session> session_;
};

// From the title screen to the main menu (any key), once both are drawn.
::testing::AssertionResult ReachMainMenu(Session& session);

// From a bank menu: key 5 to the main menu, key 5 to the shell, exit code 0.
::testing::AssertionResult LeaveToTheShell(Session& session);

// "\r\n" after every line.
std::string CrLf(const std::vector<std::string>& lines);
// The text padded with blanks to the width (80 columns by default).
std::string Padded(std::string_view text, std::size_t width = 80);
std::string Repeat(std::string_view text, int count);

}  // namespace morva::e2e
