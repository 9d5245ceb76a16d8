#include "bank/MultipleChoiceBank.h"

#include "console/files/DosError.h"
#include "console/ProgramEnd.h"
#include "console/files/GuardedCommit.h"

namespace morva {

using namespace multiplechoice;

namespace {

std::array<TextFile, 3> Files(const char* const (&names)[3], FileRole role) {
  return {TextFile(names[0], role), TextFile(names[1], role), TextFile(names[2], role)};
}

}  // namespace

MultipleChoiceBank::MultipleChoiceBank()
    : scratchQuestion_(kScratchQuestion, FileRole::Own), scratchChoices_(Files(kScratchChoices, FileRole::Own)) {}

void MultipleChoiceBank::Erase() {
  // All four emptied under the lock every commit takes: another entry's
  // commit lands wholly before or wholly after.
  GuardedCommit commit;
  Require(commit.Lock(), "MultipleChoiceBank.Erase");
  Require(commit.Empty(kQuestionFile), "MultipleChoiceBank.Erase");
  for (const char* name : kChoiceFiles) Require(commit.Empty(name), "MultipleChoiceBank.Erase");
}

bool MultipleChoiceBank::OpenForAppend() {
  constexpr const char* kPlace = "MultipleChoiceBank.OpenForAppend";
  GuardedCommit commit;
  Require(commit.Lock(), kPlace);
  int rc = commit.Open(kQuestionFile);
  // Only a missing bank means "no bank yet": any other failure must not
  // lead to erasing a bank that is there.
  if (rc == dos::kFileNotFound) return false;
  Require(rc, kPlace);
  for (const char* name : kChoiceFiles) Require(commit.Open(name), kPlace);
  return true;
}

void MultipleChoiceBank::StartQuestion() {
  Require(scratchQuestion_.Create(), "MultipleChoiceBank.StartQuestion");
  for (TextFile& file : scratchChoices_) Require(file.Create(), "MultipleChoiceBank.StartQuestion");
  stagedCount_ = 0;
  stagedLine_.clear();
  stagedChoices_.clear();
}

void MultipleChoiceBank::StageCount(int count) {
  stagedCount_ = count;
  const char staged[2] = {static_cast<char>('0' + count), ' '};
  Require(scratchQuestion_.Write(std::string_view(staged, 2)), "MultipleChoiceBank.StageCount");
  stagedLine_.append(staged, 2);
}

void MultipleChoiceBank::StageAnswer(std::uint8_t letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<std::uint8_t>(letter - 'A' + 'a');
  const char staged[2] = {static_cast<char>(letter), ' '};
  Require(scratchQuestion_.Write(std::string_view(staged, 2)), "MultipleChoiceBank.StageAnswer");
  stagedLine_.append(staged, 2);
}

void MultipleChoiceBank::StageText(std::string_view text) {
  Require(scratchQuestion_.WriteLine(text), "MultipleChoiceBank.StageText");
  stagedLine_ += text;
}

void MultipleChoiceBank::StageChoice(std::string_view text) {
  Require(scratchChoices_[ChoiceFileOf(stagedCount_)].WriteLine(text), "MultipleChoiceBank.StageChoice");
  stagedChoices_.emplace_back(text);
}

void MultipleChoiceBank::Commit() {
  constexpr const char* kPlace = "MultipleChoiceBank.Commit";
  const char* choiceFile = kChoiceFiles[ChoiceFileOf(stagedCount_)];

  // The scratch files are written out, but the record committed is the one
  // staged here, not read back: another entry in the same directory creates
  // and writes the same scratch files meanwhile.
  Require(scratchQuestion_.Close(), kPlace);
  for (TextFile& file : scratchChoices_) Require(file.Close(), kPlace);

  // The files are opened by name for every commit, so what replaced them
  // meanwhile gets the question; the choice lines reach the disk before the
  // question line that claims them.
  GuardedCommit commit;
  Require(commit.Lock(), kPlace);
  Require(commit.Open(choiceFile), kPlace);
  Require(commit.Open(kQuestionFile), kPlace);
  std::string choices;
  for (int i = 0; i < stagedCount_; ++i) {
    const std::size_t staged = static_cast<std::size_t>(i);
    if (staged < stagedChoices_.size()) choices += stagedChoices_[staged];
    choices += "\r\n";
  }
  commit.Add(choiceFile, choices);
  commit.Add(kQuestionFile, stagedLine_ + "\r\n");
  Require(commit.Commit(), kPlace);
}

void MultipleChoiceBank::CloseAll() {
  constexpr const char* kPlace = "MultipleChoiceBank.Close";
  Require(scratchQuestion_.Close(), kPlace);
  for (TextFile& file : scratchChoices_) Require(file.Close(), kPlace);
}

MultipleChoiceReader::MultipleChoiceReader()
    : question_(kQuestionFile, FileRole::Bank), choices_(Files(kChoiceFiles, FileRole::Bank)) {}


bool MultipleChoiceReader::Open(bool withChoices) {
  if (question_.OpenForRead() != 0) return false;
  if (withChoices) {
    for (TextFile& file : choices_) Require(file.OpenForRead(), "MultipleChoiceBank.Open");
  }
  return true;
}

bool MultipleChoiceReader::AtEnd() {
  // A question line starts with its count, which is read past blanks and
  // line ends: blank lines after the last question are not one more.
  Require(question_.SkipBlanks(), "MultipleChoiceBank.Read");
  bool atEnd;
  Require(question_.AtEnd(atEnd), "MultipleChoiceBank.Read");
  return atEnd;
}

std::int16_t MultipleChoiceReader::ReadCount() {
  std::int16_t count;
  Require(question_.ReadInteger(count), "MultipleChoiceBank.Read");
  return count;
}

bool MultipleChoiceReader::ReadQuestionLine(MultipleChoiceQuestion& question) {
  constexpr const char* kPlace = "MultipleChoiceBank.Read";
  question.count = ReadCount();
  Require(question_.ReadChar(question.separator), kPlace);
  Require(question_.ReadChar(question.answer), kPlace);
  Require(question_.ReadLine(question.text), kPlace);
  return question.answer != TextFile::kEndOfFile;
}

bool MultipleChoiceReader::Fetch(int code, MultipleChoiceQuestion& question) {
  constexpr const char* kPlace = "MultipleChoiceBank.Read";
  if (code < 1) return false;
  Require(question_.Rewind(), kPlace);
  for (TextFile& file : choices_) Require(file.Rewind(), kPlace);
  for (int record = 1; record <= code; ++record) {
    if (AtEnd()) return false;
    const bool wanted = record == code;
    int count;
    if (wanted) {
      if (!ReadQuestionLine(question)) return false;
      count = question.count;
    } else {
      count = ReadCount();
      Require(question_.SkipLine(), kPlace);
    }
    const int file = ChoiceFileOf(count);
    if (file < 0) continue;
    if (wanted) {
      for (int i = 0; i < count; ++i) Require(choices_[file].ReadLine(question.choices[i]), kPlace);
    } else {
      std::uint64_t skipped;
      Require(choices_[file].SkipLines(static_cast<std::uint64_t>(count), skipped), kPlace);
    }
  }
  return true;
}

void MultipleChoiceReader::Close() {
  Require(question_.Close(), "MultipleChoiceBank.Close");
  for (TextFile& file : choices_) Require(file.Close(), "MultipleChoiceBank.Close");
}

}  // namespace morva
