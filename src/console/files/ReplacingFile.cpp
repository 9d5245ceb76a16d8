/*
 * Builds the new contents in a hidden file beside the target and renames it over the target. The
 * order is Open, then Write as often as needed, then Commit; a non-empty temporary_ means there is
 * still a file to remove. The signal handling keeps its name and saved actions in globals, so it
 * serves one object at a time.
 */
#include "console/files/ReplacingFile.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/files/FileOpen.h"

namespace morva {
namespace {

// The file beside that a signal handler removes: a handler may only read a
// fixed buffer.
char gOnSignal[4096];
// Set after the name is complete and cleared before the old handlers return.
volatile sig_atomic_t gOnSignalNamed = 0;
constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gSaved[3];

// The raised signal is held back until this handler returns, then ends the program by its default
// action, so the parent sees the true cause.
extern "C" void RemoveAndDie(int number) {
  if (gOnSignalNamed != 0) ::unlink(gOnSignal);
  ::signal(number, SIG_DFL);
  ::raise(number);
}

void WatchSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveAndDie;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    ::sigaction(kSignals[i], nullptr, &gSaved[i]);
    // A signal the caller ignores (nohup) stays ignored.
    if (gSaved[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
  }
}

void UnwatchSignals() {
  gOnSignalNamed = 0;
  for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &gSaved[i], nullptr);
}

mode_t CreationMode() {
  // The mask can only be read by setting it. With 022 the mode becomes 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, Cleanup cleanup) : target_(std::move(target)), cleanup_(cleanup) {}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  Remove();
}

void ReplacingFile::Remove() {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  temporary_.clear();
  if (cleanup_ == Cleanup::AlsoOnSignal) UnwatchSignals();
}

int ReplacingFile::Open() {
  const std::size_t slash = target_.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  // "dir/a.txt" gives "dir/.a.txt.XXXXXX": the same directory, because rename cannot cross file
  // systems.
  std::string name = target_.substr(0, nameAt) + "." + target_.substr(nameAt) + ".XXXXXX";
  if (cleanup_ == Cleanup::AlsoOnSignal && name.size() >= sizeof gOnSignal) return ENAMETOOLONG;
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  fd_ = fd;
  temporary_ = std::move(name);
  if (cleanup_ == Cleanup::AlsoOnSignal) {
    std::memcpy(gOnSignal, temporary_.c_str(), temporary_.size() + 1);
    gOnSignalNamed = 1;
    WatchSignals();
  }
  // mkostemp makes the file private.
  return ::fchmod(fd_, CreationMode()) == 0 ? 0 : errno;
}

int ReplacingFile::Write(std::string_view bytes) {
  return WriteAll(fd_, bytes);
}

int ReplacingFile::Commit() {
  // Before the rename, or a crash could leave the name on unwritten data.
  if (::fsync(fd_) != 0) return errno;
  // fd_ is given up even when close fails, so the destructor does not close it again.
  if (::close(std::exchange(fd_, -1)) != 0) return errno;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
  temporary_.clear();
  if (cleanup_ == Cleanup::AlsoOnSignal) UnwatchSignals();
  return 0;
}

}  // namespace morva
