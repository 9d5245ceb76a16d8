#include "console/files/GuardedCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/files/DosError.h"
#include "console/files/FileOpen.h"
#include "console/files/TextFile.h"
#include "console/files/Waiting.h"

namespace morva {
namespace {

constexpr int kLockPollMs = 20;
constexpr std::string_view kJournalHeading = "MORVA journal\r\n";
constexpr std::string_view kJournalEnd = "end\r\n";

// A journal names only these: a journal planted in a shared folder cannot
// make the program cut any other file.
constexpr const char* kBankFiles[] = {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"};

int OpenError() { return DosErrorFromErrno(errno, FileOp::Open); }
int WriteError() { return DosErrorFromErrno(errno, FileOp::Write); }

int WriteAllAt(int fd, std::string_view bytes, off_t at) {
  const int err = WriteAll(fd, bytes, at);
  return err == 0 ? 0 : DosErrorFromErrno(err, FileOp::Write);
}

int Sync(int fd) { return ::fsync(fd) == 0 ? 0 : WriteError(); }

// A journal just created must survive a power cut as much as the lines it
// guards: the folder's entry for it reaches the disk too.
int SyncFolder() {
  int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return OpenError();
  int rc = ::fsync(dir) == 0 || errno == EINVAL ? 0 : WriteError();
  ::close(dir);
  return rc;
}

bool IsBankFile(std::string_view name) {
  for (const char* bank : kBankFiles) {
    if (name == bank) return true;
  }
  return false;
}

// Only a regular file is a bank: a FIFO or a device in its place must not
// hang the program.
int OpenRegular(const char* name, int flags, int& fd) {
  fd = OpenByRole(name, flags | O_NONBLOCK, FileRole::Bank);
  if (fd < 0) return OpenError();
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return dos::kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

}  // namespace

GuardedCommit::~GuardedCommit() {
  for (Target& t : targets_) {
    if (t.fd >= 0) ::close(t.fd);
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

int GuardedCommit::Lock() {
  int fd = OpenByRole(kLockFile, O_RDWR | O_CREAT, FileRole::Own);
  // A lock file another user made without write permission for this one
  // still locks (locally; NFS needs it writable).
  if (fd < 0 && errno == EACCES) fd = OpenByRole(kLockFile, O_RDONLY, FileRole::Own);
  if (fd < 0) return OpenError();
  lockFd_ = fd;
  const std::int64_t deadline = WaitClockMs() + kLockWaitMs;
  while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return WriteError();
    if (WaitClockMs() >= deadline) return dos::kAccessDenied;
    WaitAWhile(kLockPollMs);  // the break key and signals act meanwhile
  }
  return Recover();
}

int GuardedCommit::Recover() {
  int fd = OpenByRole(kJournalFile, O_RDONLY, FileRole::Own);
  if (fd < 0) return errno == ENOENT ? 0 : OpenError();
  char bytes[4096];
  ssize_t n = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  if (n < 0) return DosErrorFromErrno(errno, FileOp::Read);
  std::string_view journal(bytes, static_cast<std::size_t>(n));
  // A journal cut short was never followed by any write: nothing to undo.
  const bool whole = journal.starts_with(kJournalHeading) && journal.ends_with(kJournalEnd);
  if (whole) {
    journal.remove_prefix(kJournalHeading.size());
    journal.remove_suffix(kJournalEnd.size());
    while (!journal.empty()) {
      std::size_t end = journal.find("\r\n");
      if (end == std::string_view::npos) break;
      std::string_view entry = journal.substr(0, end);
      journal.remove_prefix(end + 2);
      std::size_t blank = entry.find(' ');
      if (blank == std::string_view::npos) continue;
      std::string name(entry.substr(0, blank));
      std::uint64_t size = 0;
      bool number = blank + 1 < entry.size();
      for (char c : entry.substr(blank + 1)) {
        if (c < '0' || c > '9') number = false;
        size = size * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (!number || !IsBankFile(name)) continue;
      int file;
      int rc = OpenRegular(name.c_str(), O_WRONLY, file);
      if (rc == dos::kFileNotFound) continue;
      if (rc != 0) return rc;
      struct stat st;
      if (::fstat(file, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > size) {
        if (::ftruncate(file, static_cast<off_t>(size)) != 0 || ::fsync(file) != 0) rc = WriteError();
      }
      ::close(file);
      if (rc != 0) return rc;
    }
  }
  return ClearJournal();
}

int GuardedCommit::Open(const char* name) {
  Target t;
  t.name = name;
  if (int rc = OpenRegular(name, O_RDWR, t.fd); rc != 0) return rc;
  targets_.push_back(t);
  Target& target = targets_.back();
  struct stat st;
  if (::fstat(target.fd, &st) != 0) return DosErrorFromErrno(errno, FileOp::Read);
  std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  if (size > 0) {
    char tail[128];
    const std::uint64_t from = size > sizeof tail ? size - sizeof tail : 0;
    ssize_t n = ::pread(target.fd, tail, static_cast<std::size_t>(size - from), static_cast<off_t>(from));
    if (n < 0) return DosErrorFromErrno(errno, FileOp::Read);
    if (const void* mark = std::memchr(tail, TextFile::kEndOfFile, static_cast<std::size_t>(n))) {
      size = from + static_cast<std::uint64_t>(static_cast<const char*>(mark) - tail);
      if (::ftruncate(target.fd, static_cast<off_t>(size)) != 0) return WriteError();
      n = static_cast<ssize_t>(size - from);
    }
    target.endLineFirst = n > 0 && tail[n - 1] != '\r' && tail[n - 1] != '\n';
  }
  target.size = size;
  return 0;
}

GuardedCommit::Target* GuardedCommit::Find(const char* name) {
  for (Target& t : targets_) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

void GuardedCommit::Add(const char* name, std::string_view bytes) {
  if (Target* t = Find(name)) t->pending.append(bytes);
}

int GuardedCommit::WriteJournal() {
  std::string journal(kJournalHeading);
  for (const Target& t : targets_) {
    if (!t.pending.empty()) journal += t.name + " " + std::to_string(t.size) + "\r\n";
  }
  journal += kJournalEnd;
  int fd = OpenByRole(kJournalFile, O_WRONLY | O_CREAT | O_TRUNC, FileRole::Own);
  if (fd < 0) return OpenError();
  int rc = WriteAllAt(fd, journal, 0);
  if (rc == 0) rc = Sync(fd);
  ::close(fd);
  return rc == 0 ? SyncFolder() : rc;
}

int GuardedCommit::ClearJournal() {
  // Emptied on the disk before it goes: a removal that did not reach the
  // disk must not bring back sizes that would cut a complete commit.
  int fd = OpenByRole(kJournalFile, O_WRONLY, FileRole::Own);
  if (fd < 0) return errno == ENOENT ? 0 : OpenError();
  int rc = ::ftruncate(fd, 0) == 0 ? Sync(fd) : WriteError();
  ::close(fd);
  if (rc == 0 && ::unlink(kJournalFile) != 0 && errno != ENOENT) rc = WriteError();
  return rc;
}

int GuardedCommit::RollBack() {
  int rc = 0;
  for (Target& t : targets_) {
    if (t.pending.empty()) continue;
    if (::ftruncate(t.fd, static_cast<off_t>(t.size)) != 0 || ::fsync(t.fd) != 0) rc = WriteError();
  }
  // Should the files not go back, the journal stays for the next lock holder.
  return rc == 0 ? ClearJournal() : rc;
}

int GuardedCommit::Commit() {
  bool any = false;
  for (const Target& t : targets_) any = any || !t.pending.empty();
  if (!any) return 0;
  if (int rc = WriteJournal(); rc != 0) return rc;
  for (Target& t : targets_) {
    if (t.pending.empty()) continue;
    if (t.endLineFirst) t.pending.insert(0, "\r\n");
    int rc = WriteAllAt(t.fd, t.pending, static_cast<off_t>(t.size));
    if (rc == 0) rc = Sync(t.fd);
    if (rc != 0) {
      RollBack();
      return rc;
    }
  }
  if (int rc = ClearJournal(); rc != 0) return rc;
  for (Target& t : targets_) {
    t.size += t.pending.size();
    t.pending.clear();
    t.endLineFirst = false;
  }
  return 0;
}

int GuardedCommit::Empty(const char* name) {
  int fd;
  if (int rc = OpenRegular(name, O_WRONLY | O_CREAT, fd); rc != 0) return rc;
  int rc = ::ftruncate(fd, 0) == 0 ? Sync(fd) : WriteError();
  ::close(fd);
  return rc;
}

}  // namespace morva
