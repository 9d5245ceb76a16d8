#include "bank/AnswerKeyFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/Console.h"
#include "console/files/DosError.h"
#include "console/ProgramEnd.h"

namespace morva {
namespace {

constexpr const char* kAnswerFile = "answer.dat";

int WriteError() { return DosErrorFromErrno(errno, FileOp::Write); }

// The permissions a file created the usual way would get (the temporary
// file is made private).
mode_t CreationMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// answer.dat replaced by a file holding `lines`: written beside it under a
// name no one else uses, on the disk, then renamed into its place. A link
// put in its place is replaced, never written through.
int Replace(const std::string& lines) {
  char name[] = ".answer.dat.XXXXXX";
  int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno, FileOp::Open);
  int rc = 0;
  std::string_view rest = lines;
  while (rc == 0 && !rest.empty()) {
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) rc = n < 0 ? WriteError() : dos::kDiskWriteError;
    else rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (rc == 0 && ::fchmod(fd, CreationMode()) != 0) rc = WriteError();
  if (rc == 0 && ::fsync(fd) != 0) rc = WriteError();
  if (::close(fd) != 0 && rc == 0) rc = WriteError();
  if (rc == 0 && ::rename(name, kAnswerFile) != 0) rc = WriteError();
  if (rc != 0) ::unlink(name);
  return rc;
}

}  // namespace

void AnswerKeyFile::Start() {
  letters_.clear();
  Require(Replace(""), "AnswerKeyFile.Start");
}

void AnswerKeyFile::Record(std::uint8_t answer) { letters_.push_back(static_cast<char>(answer)); }

void AnswerKeyFile::Flush() {
  std::string lines;
  for (char letter : letters_) {
    lines.push_back(letter);
    lines += "\r\n";
  }
  Require(Replace(lines), "AnswerKeyFile.Flush");
}

void AnswerKeyFile::Print(Console& console, Form form) {
  for (int i = 0; i < 3; ++i) console.Print("  ");
  console.Print("    THE ANSWER(S) FOR THIS TEST: ");
  for (int i = 0; i < 2; ++i) console.Print("  ");
  long number = 0;
  for (char letter : letters_) {
    std::string line = form == Form::Numbered ? std::to_string(++number) + ",  " : std::string("   ");
    line.push_back(letter);
    console.Print(line);
  }
}

void AnswerKeyFile::Close() {}

}  // namespace morva
