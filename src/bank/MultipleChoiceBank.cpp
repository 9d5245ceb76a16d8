#include "bank/MultipleChoiceBank.h"

#include "bank/BankLine.h"
#include "console/ProgramEnd.h"
#include "console/files/DosError.h"
#include "console/files/GuardedCommit.h"
#include "console/files/LineScan.h"

namespace morva {

using namespace multiplechoice;

namespace {

std::array<TextFile, 3> Files(const char* const (&names)[3], FileRole role) {
  return {TextFile(names[0], role), TextFile(names[1], role), TextFile(names[2], role)};
}

}  // namespace

void MultipleChoiceAppender::Append(std::span<const Question> questions) {
  constexpr const char* kPlace = "MultipleChoiceBank.Commit";
  std::string lines;
  std::string choiceLines[3];
  for (const Question& q : questions) {
    const int count = static_cast<int>(q.choices.size());
    const int file = ChoiceFileOf(count);
    if (file < 0) continue;  // no such question can be stored
    for (const std::string& choice : q.choices) {
      AppendToBankLine(choiceLines[file], choice);
      choiceLines[file] += "\r\n";
    }
    lines.push_back(static_cast<char>('0' + count));
    lines.push_back(' ');
    AppendAnswerAndText(lines, q);
  }
  // The files are opened by name for every commit, so what replaced them
  // meanwhile gets the questions; the choice lines reach the disk before the
  // question lines that claim them.
  GuardedCommit commit;
  Require(commit.Lock(), kPlace);
  for (int file = 0; file < 3; ++file) {
    if (choiceLines[file].empty()) continue;
    Require(commit.Open(kChoiceFiles[file]), kPlace);
    commit.Add(kChoiceFiles[file], choiceLines[file]);
  }
  Require(commit.Open(kQuestionFile), kPlace);
  commit.Add(kQuestionFile, lines);
  Require(commit.Commit(), kPlace);
}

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
  const int rc = commit.Open(kQuestionFile);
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
  staged_ = Question{};
}

void MultipleChoiceBank::StageCount(int count) {
  const char staged[2] = {static_cast<char>('0' + count), ' '};
  Require(scratchQuestion_.Write(std::string_view(staged, 2)), "MultipleChoiceBank.StageCount");
  staged_.count = count;
}

void MultipleChoiceBank::StageAnswer(std::uint8_t letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<std::uint8_t>(letter - 'A' + 'a');
  const char staged[2] = {static_cast<char>(letter), ' '};
  Require(scratchQuestion_.Write(std::string_view(staged, 2)), "MultipleChoiceBank.StageAnswer");
  staged_.answer = letter;
}

void MultipleChoiceBank::StageText(std::string_view text) {
  Require(scratchQuestion_.WriteLine(text), "MultipleChoiceBank.StageText");
  staged_.text = text;
}

void MultipleChoiceBank::StageChoice(std::string_view text) {
  Require(scratchChoices_[ChoiceFileOf(staged_.count)].WriteLine(text), "MultipleChoiceBank.StageChoice");
  staged_.choices.emplace_back(text);
}

void MultipleChoiceBank::Commit() {
  constexpr const char* kPlace = "MultipleChoiceBank.Commit";
  // The scratch files are written out, but the question committed is the
  // one staged here, not read back: another entry in the same directory
  // creates and writes the same scratch files meanwhile.
  Require(scratchQuestion_.Close(), kPlace);
  for (TextFile& file : scratchChoices_) Require(file.Close(), kPlace);
  staged_.choices.resize(static_cast<std::size_t>(staged_.count));
  MultipleChoiceAppender().Append(staged_);
}

void MultipleChoiceBank::CloseAll() {
  constexpr const char* kPlace = "MultipleChoiceBank.Close";
  Require(scratchQuestion_.Close(), kPlace);
  for (TextFile& file : scratchChoices_) Require(file.Close(), kPlace);
}

MultipleChoiceReader::MultipleChoiceReader(Choices choices)
    : wanted_(choices), question_(kQuestionFile, FileRole::Bank), choices_(Files(kChoiceFiles, FileRole::Bank)) {}

bool MultipleChoiceReader::Open() {
  if (question_.OpenForRead() != 0) return false;
  if (wanted_ == Choices::Read) {
    for (TextFile& file : choices_) Require(file.OpenForRead(), "MultipleChoiceBank.Open");
  }
  return true;
}

bool MultipleChoiceReader::AtEnd() {
  // A question line starts with its count, which is read past blanks and
  // line ends: blank lines after the last question are not one more.
  Require(question_.SkipBlanks(), "MultipleChoiceBank.Read");
  return Require(question_.AtEnd(), "MultipleChoiceBank.Read");
}

std::int16_t MultipleChoiceReader::ReadCount() { return Require(question_.ReadInteger(), "MultipleChoiceBank.Read"); }

bool MultipleChoiceReader::ReadQuestionLine(Question& question) {
  constexpr const char* kPlace = "MultipleChoiceBank.Read";
  question.count = ReadCount();
  Require(question_.ReadChar(), kPlace);  // the blank after the count
  question.answer = Require(question_.ReadChar(), kPlace);
  Require(question_.ReadLine(line_), kPlace);
  TakeTextAsRead(line_, question);
  question.choices.clear();
  return question.answer != TextFile::kEndOfFile;
}

void MultipleChoiceReader::ReadChoices(Question& question) {
  const int file = ChoiceFileOf(question.count);
  if (file < 0 || wanted_ == Choices::Skip) return;
  question.choices.resize(static_cast<std::size_t>(question.count));
  for (std::string& choice : question.choices) Require(choices_[file].ReadLine(choice), "MultipleChoiceBank.Read");
}

bool MultipleChoiceReader::Next(Question& question) {
  if (AtEnd() || !ReadQuestionLine(question)) return false;
  ReadChoices(question);
  return true;
}

bool MultipleChoiceReader::Fetch(long code, Question& question) {
  constexpr const char* kPlace = "MultipleChoiceBank.Read";
  if (code < 1) return false;
  Require(question_.Rewind(), kPlace);
  if (wanted_ == Choices::Read) {
    for (TextFile& file : choices_) Require(file.Rewind(), kPlace);
  }

  // The question lines before the one wanted, tallied by choice file; then
  // each choice file's lines of those questions skipped in one pass.
  const std::uint64_t before = static_cast<std::uint64_t>(code) - 1;
  std::uint64_t questions[3] = {0, 0, 0};
  std::uint64_t passed = 0;
  constexpr char kLowestCount = '0' + multiplechoice::kFewestChoices;
  linescan::LedCarry carry;
  while (passed < before) {
    Require(question_.ScanAhead([&](const char* bytes, std::size_t size, std::size_t& taken) {
      const linescan::Scanned scan =
          linescan::SkipLedLines(bytes, size, before - passed, kLowestCount, questions, carry);
      passed += scan.count;
      taken = scan.used;
      return !scan.done;
    }), kPlace);
    if (passed == before) break;
    // A line the scan leaves alone is read as any question line is read.
    if (AtEnd()) return false;
    const int file = ChoiceFileOf(ReadCount());
    Require(question_.SkipLine(), kPlace);
    if (file >= 0) ++questions[file];
    ++passed;
    carry = linescan::LedCarry{};
  }
  if (wanted_ == Choices::Read) {
    for (int file = 0; file < 3; ++file) {
      const std::uint64_t lines = questions[file] * static_cast<std::uint64_t>(file + multiplechoice::kFewestChoices);
      Require(choices_[file].SkipLines(lines), kPlace);
    }
  }
  return Next(question);
}

void MultipleChoiceReader::Close() {
  Require(question_.Close(), "MultipleChoiceBank.Close");
  for (TextFile& file : choices_) Require(file.Close(), "MultipleChoiceBank.Close");
}

}  // namespace morva
