#include "console/printer/Printer.h"

#include <fcntl.h>
#include <libgen.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/files/DosError.h"
#include "console/files/FileOpen.h"
#include "console/files/Waiting.h"

namespace morva {
namespace {

constexpr const char* kDefaultFile = "lpt1.txt";
constexpr int kBusyPollMs = 10;

// The files the program reads and writes itself: printing into one would
// damage it, or feed a listing its own output.
constexpr const char* kOwnFiles[] = {"tfquest.dat", "tftem.dat",   "mcquest.dat", "mcchoice.001", "mcchoice.002",
                                     "mcchoice.003", "mctem.dat",  "mctemc1.dat", "mctemc2.dat",  "mctemc3.dat",
                                     "answer.dat",  "morva.lck",   "morva.jnl"};

class FdPrinter : public Printer {
 public:
  FdPrinter(int fd, int timeoutSeconds) : fd_(fd), timeoutMs_(static_cast<std::int64_t>(timeoutSeconds) * 1000) {}
  ~FdPrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Write(std::string_view bytes, std::size_t& taken) override {
    taken = 0;
    std::int64_t deadline = WaitClockMs() + timeoutMs_;
    while (taken < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + taken, bytes.size() - taken);
      if (n > 0) {
        taken += static_cast<std::size_t>(n);
        deadline = WaitClockMs() + timeoutMs_;  // it takes, slowly perhaps: the limit starts again
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return PrinterErrorFromErrno(errno);
      // Busy: a full pipe, a device that is not taking data yet.
      if (WaitClockMs() >= deadline) return dos::kNotReady;
      WaitAWhile(kBusyPollMs);
    }
    return 0;
  }

 protected:
  int fd_;

 private:
  std::int64_t timeoutMs_;
};

// A print command: its job is complete only when it has read everything and
// ended.
class PipePrinter final : public FdPrinter {
 public:
  PipePrinter(int fd, pid_t child, int timeoutSeconds) : FdPrinter(fd, timeoutSeconds), child_(child) {}

  void Finish(int waitMs) override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    for (int waited = 0; waited < waitMs; waited += 10) {
      if (::waitpid(child_, nullptr, WNOHANG) != 0) return;
      struct timespec tick = {0, 10 * 1000 * 1000};
      ::nanosleep(&tick, nullptr);
    }
  }

 private:
  pid_t child_;
};

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Whether `path` is, or would be created as, one of the program's own files.
const char* OwnFileAt(const char* path) {
  struct stat target;
  if (::stat(path, &target) == 0) {
    for (const char* own : kOwnFiles) {
      struct stat st;
      if (::stat(own, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return own;
    }
    return nullptr;
  }
  // Not there yet: would it be made in this folder under one of those names?
  std::string copy(path);
  const std::string base = ::basename(copy.data());
  std::string dirCopy(path);
  char folder[PATH_MAX], here[PATH_MAX];
  if (::realpath(::dirname(dirCopy.data()), folder) == nullptr || ::realpath(".", here) == nullptr) return nullptr;
  if (std::strcmp(folder, here) != 0) return nullptr;
  for (const char* own : kOwnFiles) {
    if (base == own) return own;
  }
  return nullptr;
}

// The default file is the program's own, never opened through a link; a path
// the user names is theirs, links and all.
PrinterOpening OpenPath(const char* path, bool named, int timeoutSeconds, std::unique_ptr<Printer>& printer) {
  if (const char* own = OwnFileAt(path)) {
    return {dos::kAccessDenied, std::string("the printer is set to ") + path + ", which is " + own +
                                    ", one of MORVA's own files; printing there would damage it"};
  }
  // Non-blocking, so that a FIFO with no reader, a device that is off line
  // or a full pipe answers at once and the wait stays the program's.
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK;
  int fd = named ? ::open(path, flags | O_CLOEXEC, 0666) : OpenByRole(path, flags, FileRole::Own);
  if (fd < 0) {
    const int err = errno;
    // With O_CREAT a missing entry can only be a missing directory.
    const int error = err == ENOENT ? dos::kPathNotFound : DosErrorFromErrno(err, FileOp::Open);
    const char* how = err == ELOOP && !named ? " (it is a symbolic link, which is never followed)" : "";
    return {error, Reason(std::string("the printer file ") + path + " could not be opened" + how, err)};
  }
  // A printer device takes the PC character set; a file is read by
  // programs that take UTF-8.
  struct stat st;
  const bool device = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
  printer = std::make_unique<FdPrinter>(fd, timeoutSeconds);
  return {0, {}, device ? PrinterCharset::Cp437 : PrinterCharset::Utf8};
}

PrinterOpening OpenPipe(const char* command, int timeoutSeconds, std::unique_ptr<Printer>& printer) {
  const std::string what = std::string("the print command \"") + command + "\" could not be started";
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {DosErrorFromErrno(errno, FileOp::Open), Reason(what, errno)};
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return {DosErrorFromErrno(err, FileOp::Open), Reason(what, err)};
  }
  if (pid == 0) {
    // The print command runs in a session of its own, so that it finishes
    // the job even when the terminal closes, and keeps off the screen.
    ::setsid();
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(fds[0], STDIN_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[0]);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printer = std::make_unique<PipePrinter>(fds[1], pid, timeoutSeconds);
  return {0, {}, PrinterCharset::Utf8};
}

}  // namespace

int PrinterTimeoutSeconds(const char* setting) {
  if (setting == nullptr || *setting == '\0') return kDefaultPrinterTimeoutSeconds;
  char* end = nullptr;
  errno = 0;
  long seconds = std::strtol(setting, &end, 10);
  if (errno != 0 || end == setting || *end != '\0' || seconds < 1 || seconds > 24 * 3600) return -1;
  return static_cast<int>(seconds);
}

bool ReadPrinterCharset(const char* setting, PrinterCharset& charset) {
  if (setting == nullptr || *setting == '\0') return true;
  if (::strcasecmp(setting, "utf-8") == 0) {
    charset = PrinterCharset::Utf8;
  } else if (::strcasecmp(setting, "cp437") == 0) {
    charset = PrinterCharset::Cp437;
  } else {
    return false;
  }
  return true;
}

PrinterOpening OpenPrinterDestination(const PrinterSettings& settings, std::unique_ptr<Printer>& printer) {
  int timeout = PrinterTimeoutSeconds(settings.timeout);
  if (timeout < 0) timeout = kDefaultPrinterTimeoutSeconds;
  const char* setting = settings.destination;
  PrinterOpening opening;
  if (setting == nullptr || *setting == '\0') {
    opening = OpenPath(kDefaultFile, false, timeout, printer);
  } else if (*setting == '|') {
    opening = OpenPipe(setting + 1, timeout, printer);
  } else {
    opening = OpenPath(setting, true, timeout, printer);
  }
  ReadPrinterCharset(settings.charset, opening.charset);
  return opening;
}

}  // namespace morva
