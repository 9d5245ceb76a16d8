/*
 * Runs the real export and import commands as child processes over banks of each size, and prints
 * their times and peak memory beside an iconv run over the same files. One iconv time is taken for
 * each size and serves all its formats. Every exported file is then imported into an emptied
 * directory and the bank files that result are compared with the originals, so the exit code tells
 * whether the round trips matched.
 */
#include "ExchangeFigures.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace morva::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  int exitCode = -1;
  double seconds = 0;
  double peakMb = 0;
};

// A command in `dir`, its standard output to `out` (or /dev/null), its
// standard error thrown away.
Run Spawn(const fs::path& dir, const std::vector<std::string>& command, const fs::path& out = {}) {
  // execvp takes writable char pointers, so argv points into a local copy of the command, which
  // must outlive the exec.
  std::vector<char*> argv;
  std::vector<std::string> args = command;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves by _exit, so that stdio text buffered before the fork is not written a
    // second time. As in a shell, 126 and 127 mark a command that could not be started.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    const int o = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(o, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  Run run;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A child killed by a signal reports 128 plus its number: signal 9 gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Linux gives ru_maxrss in kilobytes.
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

// The best of three, as timings on a shared machine are taken.
Run Best(const fs::path& dir, const std::vector<std::string>& command, const fs::path& out = {}) {
  Run best;
  for (int i = 0; i < 3; ++i) {
    const Run run = Spawn(dir, command, out);
    // The first run is taken whatever its time, since best.seconds starts at 0 and no run could
    // beat that.
    if (i == 0 || run.seconds < best.seconds) best = run;
  }
  return best;
}

std::uintmax_t Bytes(const fs::path& path) {
  std::error_code ignored;
  return fs::file_size(path, ignored);
}

bool Same(const fs::path& a, const fs::path& b) {
  // cmp also ends with a nonzero code when a file is missing, so a bank file that was not written
  // counts as different.
  return Spawn(fs::current_path(), {"cmp", "-s", a.string(), b.string()}).exitCode == 0;
}

}  // namespace

int RunExchangeFigures() {
  const char* files[] = {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"};
  std::printf(
      "Export and import of both banks by the real program, best of three runs; iconv is\n"
      "iconv -f CP437 -t UTF-8 over the same bank files; ratio is iconv's time over the command's.\n\n");
  std::printf("%9s %6s %9s %8s %8s %8s %7s %8s %8s %7s  %s\n", "questions", "format", "exported", "iconv s",
              "export s", "ratio", "MB", "import s", "ratio", "MB", "round trip");
  int status = 0;
  for (int size : kSizes) {
    const fs::path bank = BankDirectory(size);
    std::vector<std::string> iconv = {"iconv", "-f", "CP437", "-t", "UTF-8"};
    std::uintmax_t bankBytes = 0;
    for (const char* f : files) {
      iconv.push_back((bank / f).string());
      bankBytes += Bytes(bank / f);
    }
    const Run reference = Best(bank, iconv);
    for (const char* format : {"gift", "xml", "aiken"}) {
      const fs::path exported = ScratchDirectory() / (std::string("bank-") + std::to_string(size) + "." + format);
      std::vector<std::string> exportCommand = {MORVA_BINARY, "export", format, "-o", exported.string()};
      // Aiken carries the multiple-choice bank alone, which is why tfquest.dat is left out of its
      // comparison below.
      if (std::string(format) == "aiken") exportCommand.insert(exportCommand.end(), {"--bank", "mc"});
      const Run out = Best(bank, exportCommand);
      const fs::path empty = ScratchDirectory() / (std::string("import-") + format);
      Run in;
      for (int i = 0; i < 3; ++i) {
        // Best cannot be used for the import, because the directory has to be emptied before each
        // run. The last run's files stay for the comparison.
        fs::remove_all(empty);
        fs::create_directories(empty);
        const Run run = Spawn(empty, {MORVA_BINARY, "import", format, exported.string()});
        if (i == 0 || run.seconds < in.seconds) in = run;
      }
      bool same = out.exitCode == 0 && in.exitCode == 0;
      for (const char* f : files) {
        if (std::string(format) == "aiken" && std::string(f) == "tfquest.dat") continue;
        same = same && Same(bank / f, empty / f);
      }
      // One mismatch sets the exit code for the whole table, but the remaining rows are still
      // measured.
      if (!same) status = 1;
      // Above 1 the command beats iconv: 2.0 s for iconv against 0.5 s for the command prints
      // 4.00.
      std::printf("%9d %6s %8.1fM %8.3f %8.3f %8.2f %7.1f %8.3f %8.2f %7.1f  %s\n", size, format,
                  static_cast<double>(Bytes(exported)) / 1e6, reference.seconds, out.seconds,
                  reference.seconds / out.seconds, out.peakMb, in.seconds, reference.seconds / in.seconds, in.peakMb,
                  same ? "byte for byte" : "DIFFERS");
      fs::remove_all(empty);
      fs::remove(exported);
    }
    std::printf("%9s %6s %8.1fM of bank files\n", "", "", static_cast<double>(bankBytes) / 1e6);
  }
  return status;
}

}  // namespace morva::bench
