/*
 * Runs the real program on a pseudo-terminal, feeds what it writes into a libvterm screen, and
 * lets tests type keys and wait for what that screen shows. Output is read in Pump alone; the
 * waits, Poll, Settle and Kill go through it, and it sends the keys queued by TypeLater before it
 * reads. The end of the program is tracked in two parts, exitCode_ from waitpid and outputClosed_
 * from the terminal, because a dead program can leave output still to be read. The fixture adds a
 * temporary directory, a second one for sanitizer reports, and a run over plain pipes that uses no
 * Session.
 */
#include "e2e/Harness.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "text/Cp437.h"
#include "text/Utf8.h"

#ifndef MORVA_BINARY
#error "MORVA_BINARY names the program under test"
#endif

namespace morva::e2e {
namespace {

using Clock = std::chrono::steady_clock;

int ElapsedMs(Clock::time_point since) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Output that pauses this long is taken to be complete for now.
constexpr int kQuietMs = 60;

// The terminal's 16 colours back to DOS numbers: the two palettes differ in
// the order of red and blue (and so of cyan and brown), in both halves.
constexpr int kDosFromAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as 1.
std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// A UTF-8 locale that this machine has, for the program's LANG.
std::string Utf8Locale() {
  // newlocale only probes for the name; the locale of the test process itself stays as it is.
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    locale_t l = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l != static_cast<locale_t>(0)) {
      ::freelocale(l);
      return name;
    }
  }
  return "C.UTF-8";
}

// Splits at white space and knows no quoting, so a word cannot hold a space. A null text gives no
// words.
std::vector<std::string> Words(const char* text) {
  std::istringstream in(text != nullptr ? text : "");
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Read from the environment once, at the first call. The words go in front of the program's path
// in ExecProgram, and their presence also raises the default TimeoutScale.
const std::vector<std::string>& Wrapper() {
  static const std::vector<std::string> wrapper = Words(std::getenv("MORVA_E2E_WRAPPER"));
  return wrapper;
}

// A sanitizer's options as the test run gives them, its reports sent to
// files instead of the terminal, where no test would see them.
std::string SanitizerOptions(const char* name, const std::filesystem::path& reports, const char* file) {
  // Options already given are kept and the path is added after a colon: "a=1" for ASAN_OPTIONS
  // becomes "ASAN_OPTIONS=a=1:log_path=<reports>/asan".
  std::string options = std::string(name) + "=";
  if (const char* given = std::getenv(name); given != nullptr && *given != '\0') options += std::string(given) + ":";
  return options + "log_path=" + (reports / file).string();
}

// This list replaces the runner's environment instead of adding to it, so a variable the program
// needs has to be put here or in LaunchOptions::environment.
std::vector<std::string> ProgramEnvironment(const std::filesystem::path& dir, const PrinterSetting& printer,
                                            const std::filesystem::path& reports = {}) {
  std::vector<std::string> env = {
      "TERM=xterm-256color",
      "LANG=" + Utf8Locale(),
      "HOME=" + dir.string(),
      "PATH=/usr/local/bin:/usr/bin:/bin",
  };
  if (!reports.empty()) {
    env.push_back(SanitizerOptions("ASAN_OPTIONS", reports, "asan"));
    env.push_back(SanitizerOptions("UBSAN_OPTIONS", reports, "ubsan"));
  }
  switch (printer.kind) {
    case PrinterSetting::FileInTestDirectory:
      // The default name has to stay the one that PrinterBytes reads.
      env.push_back("MORVA_PRINTER=" + (dir / (printer.path.empty() ? "printer.txt" : printer.path)).string());
      break;
    case PrinterSetting::Path:
      env.push_back("MORVA_PRINTER=" + printer.path);
      break;
    case PrinterSetting::Unset:
      break;
  }
  return env;
}

// argv and envp for execve, pointing into the strings given.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  // The pointers hold only while the strings are neither changed nor moved; the null at the end is
  // how execve finds the end of the list.
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Runs in the forked child and does not return. A directory that cannot be entered gives exit code
// 126, a failed exec 127. It leaves by _exit, so that the child does not flush the runner's
// buffers or run its exit handlers a second time.
[[noreturn]] void ExecProgram(const std::filesystem::path& dir, std::vector<std::string> args,
                              std::vector<std::string> env, const std::function<void()>& beforeExec = {}) {
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  // Both insertions go to the front, so the wrapper ends up before the program: wrapper "w -q" and
  // argument "x" give "w -q <program> x".
  args.insert(args.begin(), MORVA_BINARY);
  args.insert(args.begin(), Wrapper().begin(), Wrapper().end());
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  // The test runner may ignore or block signals; the program starts clean.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // An ignored signal stays ignored across an exec, so the defaults have to be restored by hand.
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGQUIT, SIGXFSZ}) ::signal(s, SIG_DFL);
  // Comes after the loop above, which would otherwise undo what the hook sets, such as an ignored
  // SIGXFSZ.
  if (beforeExec) beforeExec();
  ::execvpe(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

// Follows the shell's convention: exit code 3 stays 3, death by SIGKILL (9) gives 128 + 9 = 137. A
// status that is neither gives -1.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Gives 0 to 15 in DOS numbering, or -1 for the terminal's default colour. ANSI red, index 1,
// becomes 4.
int DosColour(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return kDosFromAnsi[colour.indexed.idx];
  return -2;  // a colour outside the 16 the program uses
}

}  // namespace

// A positive value from the environment wins; otherwise the scale is 20 under a wrapper and 1
// without. WaitUntil and WaitForFile multiply by it themselves, so their callers pass unscaled
// times: 5000 ms becomes 100000 ms under a wrapper.
int TimeoutScale() {
  static const int scale = [] {
    if (const char* given = std::getenv("MORVA_E2E_TIMEOUT_SCALE"); given != nullptr && std::atoi(given) > 0) {
      return std::atoi(given);
    }
    return Wrapper().empty() ? 1 : 20;
  }();
  return scale;
}

// --- Session ---

Session::Session(const std::filesystem::path& directory, const LaunchOptions& options)
    : columns_(options.columns), rows_(options.rows) {
  std::vector<std::string> env = ProgramEnvironment(directory, options.printer, options.reportDirectory);
  env.insert(env.end(), options.environment.begin(), options.environment.end());
  // The size is given when the terminal is created, so the program finds it right from its first
  // query.
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(columns_);
  ws.ws_row = static_cast<unsigned short>(rows_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  // The child does not get past this call. The parent then makes its end close-on-exec, so that
  // programs launched later do not inherit it, and non-blocking, so that Pump can read until
  // EAGAIN.
  if (pid_ == 0) ExecProgram(directory, options.arguments, std::move(env), options.beforeExec);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // Answers to the program's queries go back to it, as a terminal's would.
  vterm_output_set_callback(
      vt_,
      [](const char* s, size_t len, void* user) {
        // The callback holds the address of master_, so a Session must stay where it was built. It
        // runs inside vterm_input_write, in the middle of Pump's reading, and gives up on a failed
        // write instead of waiting.
        int fd = *static_cast<int*>(user);
        while (len > 0) {
          ssize_t n = ::write(fd, s, len);
          if (n <= 0) return;
          s += n;
          len -= static_cast<size_t>(n);
        }
      },
      &master_);
  screen_ = vterm_obtain_screen(vt_);
  // Without this libvterm ignores a switch to the alternate screen. The reset after it is needed
  // before the screen is first used.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

Session::~Session() {
  // Once the status has been collected the system may give the pid to another process, so it is
  // signalled only while exitCode_ is empty.
  if (!exitCode_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

// One step of the conversation: sends queued keys, waits up to timeoutMs for output, takes all
// there is and tells whether any came. A timeout of 0 does not wait.
bool Session::Pump(int timeoutMs) {
  SendTyping();
  if (outputClosed_) {
    // poll can no longer do the waiting; without the sleep the callers' loops would spin until
    // their deadline.
    if (timeoutMs > 0) ::usleep(static_cast<useconds_t>(timeoutMs) * 1000);
    return false;
  }
  struct pollfd fd = {master_, POLLIN, 0};
  int ready = ::poll(&fd, 1, timeoutMs);
  if (ready <= 0) return false;
  bool got = false;
  for (;;) {
    char buffer[8192];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      outputBytes_ += static_cast<std::size_t>(n);
      if (watchRow_ > 0) {
        // The row is checked after each byte, because one read can hold several screens: a prompt
        // drawn, erased and drawn again counts as two showings, where a single write would reveal
        // only the last. A showing is a change from absent to present, so text that just stays
        // adds nothing.
        for (ssize_t i = 0; i < n; ++i) {
          vterm_input_write(vt_, buffer + i, 1);
          const bool shown = Row(watchRow_) == watchText_;
          if (shown && !watchShown_) ++showings_;
          watchShown_ = shown;
        }
      } else {
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
      }
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    outputClosed_ = true;  // EIO: every holder of the terminal has closed it
    break;
  }
  return got;
}

// Collects the exit status without blocking, and only once. The screen may still lack the
// program's last output at that point.
void Session::Reap() {
  if (exitCode_ || pid_ <= 0) return;
  int status = 0;
  pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) exitCode_ = ExitCodeOf(status);
}

// Succeeds only if done() holds both before and after the output has settled, so a text that
// merely flashes by can be missed; CountShowings is there for those. done() is tried before the
// clock is looked at, so even a timeout of 0 checks once.
template <typename Done>
::testing::AssertionResult Session::WaitUntil(Done done, int timeoutMs, const std::string& what) {
  timeoutMs *= TimeoutScale();
  const auto start = Clock::now();
  for (;;) {
    // A screen arrives in several writes: what is waited for may show before
    // the rest of the screen has come, so the output is first let run dry.
    if (done()) {
      Settle(kQuietMs);
      if (done()) return ::testing::AssertionSuccess();
    }
    int left = timeoutMs - ElapsedMs(start);
    if (left <= 0) break;
    // Short steps let Reap notice the end of a program that writes nothing.
    Pump(std::min(left, 50));
    Reap();
    // Both conditions are needed, since the awaited text may be in output not yet read. done() is
    // asked again because the last Pump may just have brought it.
    if (exitCode_ && outputClosed_ && !done()) {
      return ::testing::AssertionFailure() << what << ", but the program ended with exit code " << *exitCode_
                                           << ". Screen:\n"
                                           << ScreenDump();
    }
  }
  return ::testing::AssertionFailure() << "timed out after " << timeoutMs << " ms waiting for " << what
                                       << ". Screen:\n"
                                       << ScreenDump();
}

// Writes straight to the terminal, past any keys TypeLater still holds, and returns when all bytes
// are taken. With the terminal full it must read as well: the program could be blocked on its own
// output and would then never get to the keys.
void Session::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      Pump(10);  // the program is busy drawing; take what it sent meanwhile
    } else {
      ADD_FAILURE() << "typing failed: " << std::strerror(errno);
      return;
    }
  }
}

// Sends nothing by itself: the keys leave with the next Pump. Unlike Type, it records no failure
// when the program is gone, which suits tests that kill it.
void Session::TypeLater(std::string_view bytes) { unsent_.append(bytes); }

void Session::Poll(int timeoutMs) {
  Pump(timeoutMs);
  Reap();
}

// Hands over what the terminal accepts now without waiting; the rest stays in unsent_ for the next
// Pump.
void Session::SendTyping() {
  while (!unsent_.empty() && master_ >= 0) {
    ssize_t n = ::write(master_, unsent_.data(), unsent_.size());
    if (n > 0) {
      unsent_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the program is not taking keys now, or has ended
    }
  }
}

void Session::Signal(int signal) {
  if (!exitCode_ && pid_ > 0) ::kill(pid_, signal);
}

// True only if SIGKILL is what ended the program. The output is drained before returning, so
// showings() and the screen cover what was written up to its death; the 2 seconds bound that in
// case another process keeps the terminal open.
bool Session::Kill() {
  Reap();
  if (exitCode_ || pid_ <= 0) return false;
  if (::kill(pid_, SIGKILL) != 0) return false;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  exitCode_ = ExitCodeOf(status);
  // What it wrote before it died is still to be read.
  const auto start = Clock::now();
  while (!outputClosed_ && ElapsedMs(start) < 2000) Pump(50);
  // The program may have exited by itself between Reap and the signal. The kill call still
  // succeeds then, and only the status tells the difference.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Closing the master side makes the kernel send SIGHUP, as when a terminal window is closed. With
// outputClosed_ set, WaitForExit waits for the exit status alone.
void Session::Hangup() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  outputClosed_ = true;
}

struct termios Session::Termios() const {
  struct termios t {};
  if (master_ < 0 || ::tcgetattr(master_, &t) != 0) ADD_FAILURE() << "tcgetattr: " << std::strerror(errno);
  return t;
}

// The text must fill the whole row, blanks included. What the row shows at this moment is the
// starting state and is not counted, so call this before the output of interest is pumped.
void Session::CountShowings(int row, std::string_view text) {
  watchRow_ = row;
  watchText_ = Padded(text, static_cast<std::size_t>(columns_));
  watchShown_ = Row(row) == watchText_;
  showings_ = 0;
}

void Session::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator changes first, so that what the program redraws after SIGWINCH lands on a screen
  // of the new size.
  vterm_set_size(vt_, rows, columns);
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  // The kernel sends SIGWINCH to the program, as it does for a terminal.
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

::testing::AssertionResult Session::WaitForText(std::string_view text, int timeoutMs) {
  std::string wanted(text);
  // Rows are joined by line feeds, so a text that wraps onto a second row is not found.
  return WaitUntil([&] { return Screen().find(wanted) != std::string::npos; }, timeoutMs,
                   "\"" + wanted + "\" on the screen");
}

::testing::AssertionResult Session::WaitForRow(int row, std::string_view text, int timeoutMs) {
  std::string wanted = Padded(text, static_cast<std::size_t>(columns_));
  return WaitUntil([&] { return Row(row) == wanted; }, timeoutMs,
                   "row " + std::to_string(row) + " to read \"" + std::string(text) + "\"");
}

::testing::AssertionResult Session::WaitForGone(std::string_view text, int timeoutMs) {
  std::string unwanted(text);
  // Also true of a text that has not appeared yet; wait for it to show first.
  return WaitUntil([&] { return Screen().find(unwanted) == std::string::npos; }, timeoutMs,
                   "\"" + unwanted + "\" to leave the screen");
}

::testing::AssertionResult Session::WaitForExit(int timeoutMs) {
  auto result = WaitUntil(
      [&] {
        // Waiting for the closed output too means that the last screen is complete when this
        // succeeds.
        Reap();
        return exitCode_.has_value() && outputClosed_;
      },
      timeoutMs, "the program to end");
  return result;
}

// Each piece of output starts the quiet time afresh: with 60 ms, output at 0, 40 and 90 ms makes
// it return at about 150 ms.
void Session::Settle(int quietMs) {
  while (Pump(quietMs)) {
  }
  Reap();
}

// Rows count from 1 here and from 0 in libvterm. Blank cells become spaces up to the full width,
// which is why expected rows go through Padded. A wide character is added once and its second
// column skipped.
std::string Session::Row(int row) const {
  std::string text;
  VTermScreenCell cell;
  for (int column = 0; column < columns_;) {
    VTermPos pos{row - 1, column};
    if (vterm_screen_get_cell(screen_, pos, &cell) == 0 || cell.chars[0] == 0) {
      text.push_back(' ');
      ++column;
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) utf8::Append(text, static_cast<char32_t>(cell.chars[i]));
    column += cell.width > 0 ? cell.width : 1;
  }
  return text;
}

std::string Session::Screen() const {
  std::string all;
  for (int row = 1; row <= rows_; ++row) all += Row(row) + "\n";
  return all;
}

std::string Session::ScreenDump() const {
  std::ostringstream out;
  for (int row = 1; row <= rows_; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << Row(row) << "|\n";
  }
  auto [column, row] = Cursor();
  out << "cursor at column " << column << ", row " << row;
  return out.str();
}

int Session::TextColourAt(int column, int row) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  // libvterm leaves the two colours in place and only flags reverse video, so the visible text
  // colour is the cell's background. The flag passed to DosColour names the field the colour came
  // from, or a default colour would go unrecognised.
  if (cell.attrs.reverse) return DosColour(cell.bg, false);
  return DosColour(cell.fg, true);
}

int Session::BackgroundAt(int column, int row) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  if (cell.attrs.reverse) return DosColour(cell.fg, true);
  return DosColour(cell.bg, false);
}

std::pair<int, int> Session::Cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col + 1, pos.row + 1};
}

// --- E2eTest ---

E2eTest::E2eTest() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morva-e2e-XXXXXX").string();
  // mkdtemp writes the final name over the X's in the string itself.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  // Beside the test directory, not in it, so that reports do not mix with the files under test.
  reports_ = dir_.string() + ".reports";
  std::filesystem::create_directory(reports_);
  // A program run as another user still reports there.
  std::filesystem::permissions(reports_, std::filesystem::perms::all);
}

E2eTest::~E2eTest() {
  // The program has to be gone before its directory is removed.
  session_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  std::filesystem::remove_all(reports_, ignored);
}

void E2eTest::TearDown() {
  session_.reset();  // a program still running ends here, and can report no more
  ExpectNoSanitizerReports();
}

void E2eTest::ExpectNoSanitizerReports() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(reports_, error)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream report;
    report << in.rdbuf();
    ADD_FAILURE() << "the program left a sanitizer report, " << entry.path().filename() << ":\n" << report.str();
    // Removed once reported, so that a later call does not report it again.
    std::filesystem::remove(entry.path(), error);
  }
}

Session& E2eTest::Start(LaunchOptions options) {
  // The old program is killed and waited for before the new one starts; assignment alone would let
  // both run in the same directory for a moment. References from an earlier Start are dangling
  // after this.
  session_.reset();
  session_ = Launch(std::move(options));
  return *session_;
}

// The caller owns the session and the fixture does not keep it, so several programs can run in one
// directory.
std::unique_ptr<Session> E2eTest::Launch(LaunchOptions options) {
  if (options.reportDirectory.empty()) options.reportDirectory = reports_;
  return std::make_unique<Session>(dir_, options);
}

PlainRun E2eTest::RunWithoutTerminal(const std::vector<std::string>& arguments, const std::filesystem::path& directory) {
  PlainRun run;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    // No controlling terminal either, as under a job runner.
    ::setsid();
    ExecProgram(directory.empty() ? dir_ : directory, arguments, ProgramEnvironment(dir_, PrinterSetting{}, reports_));
  }
  ::close(out[1]);
  ::close(err[1]);
  // Both pipes are watched together, since a program stuck on a full stderr would never finish
  // stdout. The parent's write ends are closed above, or end of file would not arrive.
  struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  const auto start = Clock::now();
  int open = 2;
  const int timeoutMs = kDefaultTimeoutMs * TimeoutScale();
  while (open > 0 && ElapsedMs(start) < timeoutMs) {
    if (::poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
  int status = 0;
  // Closed pipes do not prove that the program has ended, so its exit is awaited as well, within
  // the same deadline.
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && ElapsedMs(start) < timeoutMs) ::usleep(5000);
  if (ended != pid) {
    ADD_FAILURE() << "the program did not end without a terminal";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return run;
  }
  run.exitCode = ExitCodeOf(status);
  return run;
}

std::string E2eTest::PrinterBytes() const { return FileExists("printer.txt") ? ReadFile("printer.txt") : ""; }

::testing::AssertionResult E2eTest::WaitForFile(const std::string& name, const std::string& bytes, int timeoutMs) {
  timeoutMs *= TimeoutScale();
  const auto start = Clock::now();
  std::string now;
  for (;;) {
    now = FileExists(name) ? ReadFile(name) : "";
    if (now == bytes) return ::testing::AssertionSuccess();
    if (ElapsedMs(start) >= timeoutMs) break;
    if (session_) {
      // Keeps taking the program's output meanwhile; blocked on a full terminal it might never
      // write the file.
      session_->Settle(20);
    } else {
      ::usleep(20000);
    }
  }
  return ::testing::AssertionFailure() << "timed out after " << timeoutMs << " ms waiting for " << name
                                       << " to hold\n"
                                       << ::testing::PrintToString(bytes) << "\nbut it holds\n"
                                       << ::testing::PrintToString(now);
}

// Reads bytes unchanged, CR LF included. A missing file fails the test, so callers for whom it may
// be absent ask FileExists first.
std::string E2eTest::ReadFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << name;
    return {};
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void E2eTest::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool E2eTest::FileExists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

// --- helpers ---

::testing::AssertionResult ReachMainMenu(Session& session) {
  auto title = session.WaitForText("to exit:");
  if (!title) return title;
  session.Type(" ");
  return session.WaitForText("M A I N  M E N U");
}

::testing::AssertionResult LeaveToTheShell(Session& session) {
  // Meant for a menu one level below the main menu: the first 5 goes back, and the second is typed
  // only once the main menu shows.
  session.Type("5");
  if (auto menu = session.WaitForText("M A I N  M E N U"); !menu) return menu;
  session.Type("5");
  if (auto exited = session.WaitForExit(); !exited) return exited;
  if (session.exitCode() != 0) return ::testing::AssertionFailure() << "exit code " << session.exitCode();
  return ::testing::AssertionSuccess();
}

// The last line gets its CR LF too: {"T", "F"} gives 6 bytes, and no lines give an empty string.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

// Pads by characters, not bytes: "é" to width 3 gets two spaces. A longer text is not cut.
std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text);
  for (std::size_t n = CodePoints(text); n < width; ++n) s.push_back(' ');
  return s;
}

std::string Repeat(std::string_view text, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += text;
  return s;
}

}  // namespace morva::e2e
