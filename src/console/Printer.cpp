#include "console/Printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/DosError.h"

namespace morva {
namespace {

class FdPrinter final : public Printer {
 public:
  explicit FdPrinter(int fd) : fd_(fd) {}
  ~FdPrinter() override { ::close(fd_); }

  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return PrinterErrorFromErrno(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
  }

 private:
  int fd_;
};

int OpenPath(const char* path, std::unique_ptr<Printer>& printer) {
  // Non-blocking only for the open itself, so that a FIFO with no reader or
  // a device that is off line answers at once instead of hanging.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // With O_CREAT a missing entry can only be a missing directory.
    return errno == ENOENT ? dos::kPathNotFound : DosErrorFromErrno(errno, FileOp::Open);
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  printer = std::make_unique<FdPrinter>(fd);
  return 0;
}

int OpenPipe(const char* command, std::unique_ptr<Printer>& printer) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return DosErrorFromErrno(errno, FileOp::Open);
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return DosErrorFromErrno(err, FileOp::Open);
  }
  if (pid == 0) {
    // The print command runs in a session of its own, so that it finishes
    // the job even when the terminal closes, and keeps off the screen.
    ::setsid();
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
  printer = std::make_unique<FdPrinter>(fds[1]);
  return 0;
}

}  // namespace

int OpenPrinterDestination(const char* setting, std::unique_ptr<Printer>& printer) {
  if (setting == nullptr || *setting == '\0') return OpenPath("lpt1.txt", printer);
  if (*setting == '|') return OpenPipe(setting + 1, printer);
  return OpenPath(setting, printer);
}

}  // namespace morva
