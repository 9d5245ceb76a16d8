#include "bank/TrueFalseBank.h"

#include "console/files/DosError.h"
#include "console/ProgramEnd.h"
#include "console/files/GuardedCommit.h"

namespace morva {

TrueFalseBank::TrueFalseBank() : scratch_(truefalse::kScratchFile, FileRole::Own) {}

void TrueFalseBank::Erase() {
  GuardedCommit commit;
  Require(commit.Lock(), "TrueFalseBank.Erase");
  Require(commit.Empty(truefalse::kBankFile), "TrueFalseBank.Erase");
}

bool TrueFalseBank::OpenForAppend() {
  GuardedCommit commit;
  Require(commit.Lock(), "TrueFalseBank.OpenForAppend");
  int rc = commit.Open(truefalse::kBankFile);
  // Only a missing bank means "no bank yet": any other failure must not
  // lead to erasing a bank that is there.
  if (rc == dos::kFileNotFound) return false;
  Require(rc, "TrueFalseBank.OpenForAppend");
  return true;
}

void TrueFalseBank::StartQuestion() {
  Require(scratch_.Create(), "TrueFalseBank.StartQuestion");
  staged_.clear();
}

void TrueFalseBank::StageAnswer(std::uint8_t letter) {
  const char staged[2] = {static_cast<char>(letter), ' '};
  Require(scratch_.Write(std::string_view(staged, 2)), "TrueFalseBank.StageAnswer");
  staged_.append(staged, 2);
}

void TrueFalseBank::StageText(std::string_view text) {
  Require(scratch_.WriteLine(text), "TrueFalseBank.StageText");
  staged_ += text;
}

void TrueFalseBank::Commit() {
  constexpr const char* kPlace = "TrueFalseBank.Commit";
  // The scratch file is written out, but the line committed is the one
  // staged here, not read back: another entry in the same directory
  // creates and writes the same scratch file meanwhile.
  Require(scratch_.Close(), kPlace);
  // The bank is opened by its name for every commit: whatever replaced it
  // meanwhile (an editor that saves by renaming) gets the question, and a
  // bank that is gone is an error before the question is said to be saved.
  GuardedCommit commit;
  Require(commit.Lock(), kPlace);
  Require(commit.Open(truefalse::kBankFile), kPlace);
  commit.Add(truefalse::kBankFile, staged_ + "\r\n");
  Require(commit.Commit(), kPlace);
}

void TrueFalseBank::CloseAll() { Require(scratch_.Close(), "TrueFalseBank.Close"); }

TrueFalseReader::TrueFalseReader() : bank_(truefalse::kBankFile, FileRole::Bank) {}

bool TrueFalseReader::Open() { return bank_.OpenForRead() == 0; }

bool TrueFalseReader::AtEnd() {
  bool atEnd;
  Require(bank_.AtEnd(atEnd), "TrueFalseBank.Read");
  return atEnd;
}

void TrueFalseReader::ReadNext(TrueFalseQuestion& question) {
  Require(bank_.ReadChar(question.answer), "TrueFalseBank.Read");
  Require(bank_.ReadLine(question.text), "TrueFalseBank.Read");
}

bool TrueFalseReader::Fetch(int code, TrueFalseQuestion& question) {
  if (code < 1) return false;
  Require(bank_.Rewind(), "TrueFalseBank.Read");
  const std::uint64_t before = static_cast<std::uint64_t>(code) - 1;
  std::uint64_t skipped;
  Require(bank_.SkipLines(before, skipped), "TrueFalseBank.Read");
  if (skipped < before || AtEnd()) return false;
  ReadNext(question);
  return true;
}

void TrueFalseReader::Close() { Require(bank_.Close(), "TrueFalseBank.Close"); }

}  // namespace morva
