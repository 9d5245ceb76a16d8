/*
 * Gathers the answer letters of one test in memory, writes them to answer.dat and prints them as
 * the key. Start clears the previous test's letters, so it comes before the first Record; the file
 * lags behind until Flush.
 */
#include "bank/AnswerKeyFile.h"

#include <string>

#include "console/Console.h"
#include "console/files/DosError.h"
#include "console/files/ReplacingFile.h"
#include "console/ProgramEnd.h"

namespace morva {
namespace {

constexpr const char* kAnswerFile = "answer.dat";

// answer.dat replaced by a file holding `lines`.
int Replace(const std::string& lines) {
  ReplacingFile file(kAnswerFile);
  if (const int err = file.Open(); err != 0) return DosErrorFromErrno(err, FileOp::Open);
  int err = file.Write(lines);
  // Skipped after a failed write, so an incomplete file is never committed.
  if (err == 0) err = file.Commit();
  return err == 0 ? 0 : DosErrorFromErrno(err, FileOp::Write);
}

}  // namespace

void AnswerKeyFile::Start() {
  letters_.clear();
  Require(Replace(""), "AnswerKeyFile.Start");
}

void AnswerKeyFile::Record(std::uint8_t answer) { letters_.push_back(static_cast<char>(answer)); }

// Builds the file from all letters each time, so flushing twice repeats nothing: T and F give
// "T\r\nF\r\n".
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

// Nothing to release: Replace opens and finishes its file within each call.
void AnswerKeyFile::Close() {}

}  // namespace morva
