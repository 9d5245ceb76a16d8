#include "bank/TrueFalseBank.h"

#include "bank/BankLine.h"
#include "console/ProgramEnd.h"
#include "console/files/DosError.h"
#include "console/files/GuardedCommit.h"

namespace morva {

using namespace truefalse;

void TrueFalseAppender::Append(std::span<const Question> questions) {
  constexpr const char* kPlace = "TrueFalseBank.Commit";
  std::string lines;
  for (const Question& q : questions) {
    AppendAnswerAndText(lines, q);
  }
  // The bank is opened by its name for every commit: whatever replaced it
  // meanwhile (an editor that saves by renaming) gets the questions, and a
  // bank that is gone is an error before a question is said to be saved.
  GuardedCommit commit;
  Require(commit.Lock(), kPlace);
  Require(commit.Open(kBankFile), kPlace);
  commit.Add(kBankFile, lines);
  Require(commit.Commit(), kPlace);
}

TrueFalseBank::TrueFalseBank() : scratch_(kScratchFile, FileRole::Own) {}

void TrueFalseBank::Erase() {
  GuardedCommit commit;
  Require(commit.Lock(), "TrueFalseBank.Erase");
  Require(commit.Empty(kBankFile), "TrueFalseBank.Erase");
}

bool TrueFalseBank::OpenForAppend() {
  GuardedCommit commit;
  Require(commit.Lock(), "TrueFalseBank.OpenForAppend");
  const int rc = commit.Open(kBankFile);
  // Only a missing bank means "no bank yet": any other failure must not
  // lead to erasing a bank that is there.
  if (rc == dos::kFileNotFound) return false;
  Require(rc, "TrueFalseBank.OpenForAppend");
  return true;
}

void TrueFalseBank::StartQuestion() {
  Require(scratch_.Create(), "TrueFalseBank.StartQuestion");
  staged_ = Question{};
}

void TrueFalseBank::StageAnswer(std::uint8_t letter) {
  const char staged[2] = {static_cast<char>(letter), ' '};
  Require(scratch_.Write(std::string_view(staged, 2)), "TrueFalseBank.StageAnswer");
  staged_.answer = letter;
}

void TrueFalseBank::StageText(std::string_view text) {
  Require(scratch_.WriteLine(text), "TrueFalseBank.StageText");
  staged_.text = text;
}

void TrueFalseBank::Commit() {
  // The scratch file is written out, but the question committed is the one
  // staged here, not read back: another entry in the same directory creates
  // and writes the same scratch file meanwhile.
  Require(scratch_.Close(), "TrueFalseBank.Commit");
  TrueFalseAppender().Append(staged_);
}

void TrueFalseBank::CloseAll() { Require(scratch_.Close(), "TrueFalseBank.Close"); }

TrueFalseReader::TrueFalseReader() : bank_(kBankFile, FileRole::Bank) {}

bool TrueFalseReader::Open() { return bank_.OpenForRead() == 0; }

void TrueFalseReader::Read(Question& question) {
  question.answer = Require(bank_.ReadChar(), "TrueFalseBank.Read");
  Require(bank_.ReadLine(line_), "TrueFalseBank.Read");
  TakeTextAsRead(line_, question);
  question.choices.clear();
  question.count = 0;
}

bool TrueFalseReader::Next(Question& question) {
  if (Require(bank_.AtEnd(), "TrueFalseBank.Read")) return false;
  Read(question);
  return true;
}

bool TrueFalseReader::Fetch(long code, Question& question) {
  if (code < 1) return false;
  Require(bank_.Rewind(), "TrueFalseBank.Read");
  const std::uint64_t before = static_cast<std::uint64_t>(code) - 1;
  if (Require(bank_.SkipLines(before), "TrueFalseBank.Read") < before) return false;
  return Next(question);
}

void TrueFalseReader::Close() { Require(bank_.Close(), "TrueFalseBank.Close"); }

}  // namespace morva
