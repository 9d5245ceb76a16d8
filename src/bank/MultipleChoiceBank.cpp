#include "bank/MultipleChoiceBank.h"

#include "console/DosError.h"
#include "console/ProgramEnd.h"
#include "console/WholeNumber.h"

namespace morva {

using namespace multiplechoice;

namespace {

std::array<TextFile, 3> Files(const char* const (&names)[3]) {
  return {TextFile(names[0]), TextFile(names[1]), TextFile(names[2])};
}

// The count field of a question line, taken as the readers take it (up to
// the first blank or control character, kept in 16 bits), so that the repair
// never cuts choice lines that a reader would give to a question.
int CountField(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
  std::string token;
  for (; i < line.size() && static_cast<unsigned char>(line[i]) > ' '; ++i) {
    if (token.size() < kNumberCharacters) token.push_back(line[i]);
  }
  auto count = ParseWholeNumber(token);
  return count ? LowWord(*count) : 0;
}

}  // namespace

MultipleChoiceBank::MultipleChoiceBank()
    : question_(kQuestionFile),
      choices_(Files(kChoiceFiles)),
      scratchQuestion_(kScratchQuestion),
      scratchChoices_(Files(kScratchChoices)) {}

void MultipleChoiceBank::Erase() {
  // All four emptied under the lock every commit takes: another entry's
  // commit lands wholly before or wholly after.
  Require(question_.Create(true), "MultipleChoiceBank.Erase");
  for (TextFile& file : choices_) Require(file.Create(), "MultipleChoiceBank.Erase");
  question_.Unlock();
}

bool MultipleChoiceBank::OpenForAppend() {
  constexpr const char* kPlace = "MultipleChoiceBank.OpenForAppend";
  int rc = question_.OpenForAppend();
  // Only a missing bank means "no bank yet": any other failure must not
  // lead to erasing a bank that is there.
  if (rc == dos::kFileNotFound) return false;
  Require(rc, kPlace);
  for (TextFile& file : choices_) Require(file.OpenForAppend(), kPlace);
  RepairChoiceFiles();
  return true;
}

void MultipleChoiceBank::RepairChoiceFiles() {
  constexpr const char* kPlace = "MultipleChoiceBank.OpenForAppend";
  int rc;
  FileLock lock(question_, rc);  // no commit of another entry runs meanwhile
  Require(rc, kPlace);

  std::uint64_t questions[3] = {0, 0, 0};
  TextFile reader(kQuestionFile);
  Require(reader.OpenForRead(), kPlace);
  std::string line;
  for (;;) {
    bool atEnd;
    Require(reader.AtEnd(atEnd), kPlace);
    if (atEnd) break;
    Require(reader.ReadLine(line, TextFile::kMaxLine), kPlace);
    if (int file = ChoiceFileOf(CountField(line)); file >= 0) ++questions[file];
  }
  Require(reader.Close(), kPlace);

  for (int file = 0; file < 3; ++file) {
    const std::uint64_t needed = questions[file] * static_cast<std::uint64_t>(file + kFewestChoices);
    std::uint64_t lines, cut;
    Require(choices_[file].CountLines(lines, needed, cut), kPlace);
    // Extra lines can only be the choices of a question whose own line never
    // reached the bank; fewer lines than needed are damage from outside,
    // left alone.
    if (lines > needed) Require(choices_[file].CutAt(cut), kPlace);
  }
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
  const int file = ChoiceFileOf(stagedCount_);

  // The scratch files are written out, but the record committed is the one
  // staged here, not read back: another entry in the same directory creates
  // and writes the same scratch files meanwhile.
  Require(scratchQuestion_.Close(), kPlace);
  Require(scratchChoices_[file].Close(), kPlace);

  int rc;
  FileLock lock(question_, rc);
  Require(rc, kPlace);
  for (int i = 0; i < stagedCount_; ++i) {
    const std::size_t staged = static_cast<std::size_t>(i);
    Require(choices_[file].WriteLine(staged < stagedChoices_.size() ? stagedChoices_[staged] : ""), kPlace);
  }
  Require(choices_[file].Flush(), kPlace);
  Require(question_.WriteLine(stagedLine_), kPlace);
  Require(question_.Flush(), kPlace);
}

void MultipleChoiceBank::CloseAll() {
  constexpr const char* kPlace = "MultipleChoiceBank.Close";
  Require(question_.Close(), kPlace);
  for (TextFile& file : choices_) Require(file.Close(), kPlace);
  Require(scratchQuestion_.Close(), kPlace);
  for (TextFile& file : scratchChoices_) Require(file.Close(), kPlace);
}

MultipleChoiceReader::MultipleChoiceReader() : question_(kQuestionFile), choices_(Files(kChoiceFiles)) {}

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
