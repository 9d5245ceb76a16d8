#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morva {

// Every change of a bank's files goes through one of these, by this program
// or by another one writing the same folder:
// - the lock file is held for the whole change; it is only ever locked,
//   never read or written as a bank, because network shares refuse reads of
//   a locked file through other descriptors (SMB) or lock only descriptors
//   open for writing (NFS);
// - before anything is added, the sizes of the files about to grow are
//   recorded in the journal and the journal reaches the disk; when every
//   file has reached the disk, the journal is cleared;
// - whoever takes the lock next and finds a journal puts the files it names
//   back to their recorded sizes, and touches nothing else: what a commit
//   cut short (a crash, a kill, a power cut, a full disk) added is taken
//   away, a complete commit and every line a person wrote stay.
// Every operation gives 0 or a DOS error number.
class GuardedCommit {
 public:
  static constexpr const char* kLockFile = "morva.lck";
  static constexpr const char* kJournalFile = "morva.jnl";
  // A lock held longer than this by someone else ends the wait with an
  // error instead of a hang.
  static constexpr int kLockWaitMs = 20000;

  GuardedCommit() = default;
  ~GuardedCommit();  // releases the lock
  GuardedCommit(const GuardedCommit&) = delete;
  GuardedCommit& operator=(const GuardedCommit&) = delete;

  // Takes the lock, then rolls back what a journal left behind records.
  [[nodiscard]] int Lock();

  // Opens a bank file to add to, by the append rules applied to what is
  // there now: a Ctrl-Z among its last 128 bytes cuts the file there, and a
  // last line without its line end is ended before anything is added. 2
  // when the file does not exist. Files are written in the order opened.
  [[nodiscard]] int Open(const char* name);
  // Bytes to add to a file opened before.
  void Add(const char* name, std::string_view bytes);
  // The journal, then each file's bytes, each file on the disk, then the
  // journal cleared. A failure puts the files back as they were.
  [[nodiscard]] int Commit();

  // Empties a bank file, creating it when it is missing.
  [[nodiscard]] int Empty(const char* name);

 private:
  struct Target {
    std::string name;
    int fd = -1;
    std::uint64_t size = 0;  // after the Ctrl-Z cut: what a rollback goes back to
    bool endLineFirst = false;
    std::string pending;
  };

  int Recover();
  int WriteJournal();
  int ClearJournal();
  int RollBack();
  Target* Find(const char* name);

  int lockFd_ = -1;
  std::vector<Target> targets_;
};

}  // namespace morva
