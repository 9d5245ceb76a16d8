#include "ProcessFigures.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures.h"

#ifndef MORVA_BINARY
#error "MORVA_BINARY names the program measured"
#endif

namespace morva::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutSeconds = 600;
constexpr long kMemoryGoalKb = 16 * 1024;

// The last text of the title screen.
constexpr std::string_view kTitleEnd = "exit:";

struct Outcome {
  int exitCode = -1;
  long peakKb = 0;
  double seconds = 0;
  bool timedOut = false;
  std::optional<double> titleDrawnMs;  // from exec to the title's last text
  std::uint64_t printedLines = 0;
  std::string printedStart;  // the first bytes on the paper
};

// The paper's lines, and its first bytes.
void ReadPaper(const fs::path& path, Outcome& outcome) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char block[65536];
  ssize_t n;
  while ((n = ::read(fd, block, sizeof block)) > 0) {
    if (outcome.printedStart.size() < 64) outcome.printedStart.append(block, std::min<std::size_t>(64, static_cast<std::size_t>(n)));
    outcome.printedLines += static_cast<std::uint64_t>(std::count(block, block + n, '\n'));
  }
  ::close(fd);
}

std::vector<std::string> Environment(const fs::path& printer) {
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin",
          "HOME=" + printer.parent_path().string(), "MORVA_PRINTER=" + printer.string()};
}

[[noreturn]] void Exec(const fs::path& dir, std::vector<std::string> env) {
  if (::chdir(dir.c_str()) != 0) ::_exit(126);
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  char program[] = MORVA_BINARY;
  char* argv[] = {program, nullptr};
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGQUIT}) ::signal(s, SIG_DFL);
  ::execve(MORVA_BINARY, argv, envp.data());
  ::_exit(127);
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Starts the program in an 80 x 25 pseudo-terminal in `dir` and drains its
// output until it ends. `keys` are typed as soon as it has written anything
// (it is then in raw mode), ahead of every screen that reads them. With
// `watchTitle`, nothing is typed until the title screen has been drawn and
// its output has gone quiet; then "q" ends the program.
Outcome RunMorva(const fs::path& dir, const std::string& keys, bool watchTitle) {
  const fs::path printer = ScratchDirectory() / "memory-printer.txt";
  fs::remove(printer);
  std::vector<std::string> env = Environment(printer);
  struct winsize ws {};
  ws.ws_col = 80;
  ws.ws_row = 25;
  int master = -1;
  const Clock::time_point start = Clock::now();
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("forkpty");
    return {};
  }
  if (pid == 0) Exec(dir, std::move(env));
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

  Outcome outcome;
  bool typed = false;
  std::string recent;  // the tail of the output, for the title's last text
  bool titleSeen = false;
  Clock::time_point lastOutput = start;
  const Clock::time_point deadline = start + std::chrono::seconds(kTimeoutSeconds);
  for (;;) {
    if (Clock::now() > deadline) {
      outcome.timedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    struct pollfd fd = {master, POLLIN, 0};
    int ready = ::poll(&fd, 1, 50);
    if (ready < 0 && errno != EINTR) break;
    bool closed = false;
    bool got = false;
    if (ready > 0) {
      for (;;) {
        char buffer[16384];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
          got = true;
          if (watchTitle && !titleSeen) {
            recent.append(buffer, static_cast<std::size_t>(n));
            if (recent.find(kTitleEnd) != std::string::npos) titleSeen = true;
            if (recent.size() > 64) recent.erase(0, recent.size() - 64);
          }
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        closed = true;  // EIO: the program and its terminal are gone
        break;
      }
    }
    if (got) lastOutput = Clock::now();
    if (closed) break;
    if (!watchTitle && got && !typed) {
      WriteAll(master, keys);
      typed = true;
    }
    // The title is drawn when its last text has come and nothing follows.
    if (watchTitle && titleSeen && !typed && Clock::now() - lastOutput > std::chrono::milliseconds(250)) {
      outcome.titleDrawnMs = std::chrono::duration<double, std::milli>(lastOutput - start).count();
      WriteAll(master, "q");
      typed = true;
    }
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ::close(master);
  ReadPaper(printer, outcome);
  fs::remove(printer);
  outcome.peakKb = usage.ru_maxrss;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return outcome;
}

struct Journey {
  const char* bank;
  const char* function;
  char bankKey;
  bool listing;
};

}  // namespace

int RunMemoryFigures() {
  const Journey journeys[] = {
      {"true/false", "listing", '2', true},
      {"true/false", "test generator", '2', false},
      {"multiple-choice", "listing", '1', true},
      {"multiple-choice", "test generator", '1', false},
  };
  std::printf("Peak resident size of %s (ru_maxrss)\n\n", MORVA_BINARY);
  std::printf("%-16s %-15s %9s %7s %10s %6s %9s %10s\n", "bank", "function", "questions", "code", "peak MB", "exit",
              "seconds", "printed");
  bool ok = true;
  long highest = 0;
  for (const Journey& journey : journeys) {
    std::vector<long> peaks;
    for (int size : kSizes) {
      const fs::path dir = BankDirectory(size);
      // The highest code the 16-bit number read can take, or the last one.
      const int code = std::min(size, 32767);
      std::string keys = " ";  // the title screen
      keys += journey.bankKey;
      if (journey.listing) {
        keys += "4";
      } else {
        // The code, the test number, "Q" after the question, no answer key.
        keys += '2';
        keys += std::to_string(code);
        keys += "\r1\rqn";
      }
      keys += "55";  // back to the main menu, then out of the program
      const Outcome outcome = RunMorva(dir, keys, false);
      // What reached the paper shows the journey went as typed: the whole
      // listing (three heading lines, two lines a question), or one test
      // question after its spacer line.
      const bool printed = journey.listing
                               ? outcome.printedLines == 3 + 2 * static_cast<std::uint64_t>(size)
                               : outcome.printedStart.starts_with("  \r\n1, ");
      std::printf("%-16s %-15s %9d %7s %10.2f %6d %9.2f %10s%s\n", journey.bank, journey.function, size,
                  journey.listing ? "-" : std::to_string(code).c_str(), static_cast<double>(outcome.peakKb) / 1024.0,
                  outcome.exitCode, outcome.seconds, printed ? "as typed" : "WRONG",
                  outcome.timedOut ? "  (timed out)" : "");
      std::fflush(stdout);
      ok = ok && outcome.exitCode == 0 && !outcome.timedOut && printed;
      peaks.push_back(outcome.peakKb);
      highest = std::max(highest, outcome.peakKb);
    }
    const long growth = peaks.back() - peaks.front();
    std::printf("%-16s %-15s growth from %d to %d questions: %+.2f MB\n", journey.bank, journey.function, kSizes[0],
                kSizes[std::size(kSizes) - 1], static_cast<double>(growth) / 1024.0);
  }
  std::printf("\nhighest peak %.2f MB; goal under %.0f MB: %s\n", static_cast<double>(highest) / 1024.0,
              static_cast<double>(kMemoryGoalKb) / 1024.0, highest < kMemoryGoalKb ? "met" : "MISSED");
  std::printf("\n");
  return RunStartupFigures() == 0 && ok ? 0 : 1;
}

int RunStartupFigures() {
  constexpr int kRuns = 15;
  const fs::path dir = BankDirectory(kSizes[0]);
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const Outcome outcome = RunMorva(dir, "", true);
    if (!outcome.titleDrawnMs || outcome.exitCode != 0) {
      std::printf("start-up: the title screen was not drawn (exit %d)\n", outcome.exitCode);
      return 1;
    }
    times.push_back(*outcome.titleDrawnMs);
  }
  std::sort(times.begin(), times.end());
  std::printf("Start-up, exec to the title screen drawn (%d runs): min %.2f ms, median %.2f ms, max %.2f ms\n", kRuns,
              times.front(), times[times.size() / 2], times.back());
  return 0;
}

}  // namespace morva::bench
