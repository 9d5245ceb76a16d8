#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/files/TextFile.h"

namespace morva {

// The multiple-choice bank. mcquest.dat holds one question line per
// question: the choice count 3, 4 or 5, a blank, the answer letter, a blank,
// the question text, CR LF. The choices of the questions with n choices are
// in the choice file for n (mcchoice.001 for 3, .002 for 4, .003 for 5), n
// lines a question, in the order of mcquest.dat. The scratch files hold the
// question being typed in the same layout.
namespace multiplechoice {
constexpr const char* kQuestionFile = "mcquest.dat";
constexpr const char* kChoiceFiles[3] = {"mcchoice.001", "mcchoice.002", "mcchoice.003"};
constexpr const char* kScratchQuestion = "mctem.dat";
constexpr const char* kScratchChoices[3] = {"mctemc1.dat", "mctemc2.dat", "mctemc3.dat"};
constexpr int kFewestChoices = 3;
constexpr int kMostChoices = 5;

// The choice file of a count, 0 to 2; -1 for a count that has none.
inline int ChoiceFileOf(int count) {
  return count >= kFewestChoices && count <= kMostChoices ? count - kFewestChoices : -1;
}
}  // namespace multiplechoice

// The entry's side of the bank.
class MultipleChoiceBank {
 public:
  MultipleChoiceBank();

  void Erase();  // all four bank files created empty
  // false when there is no bank yet; the choice files must be there too.
  bool OpenForAppend();
  void StartQuestion();  // the four scratch files created empty
  void StageCount(int count);
  void StageAnswer(std::uint8_t letter);  // stored in lower case
  void StageText(std::string_view text);
  void StageChoice(std::string_view text);
  // Choice lines first, on the disk, then the question line, on the disk,
  // through the guarded commit: a commit cut short is rolled back by
  // whoever takes the bank's lock next.
  void Commit();
  void CloseAll();

 private:
  TextFile scratchQuestion_;
  std::array<TextFile, 3> scratchChoices_;
  int stagedCount_ = 0;
  std::string stagedLine_;  // the record as staged in the scratch files
  std::vector<std::string> stagedChoices_;
};

// A question record as read. Choices beyond the count keep what an earlier
// fetch left in them; nothing prints them.
struct MultipleChoiceQuestion {
  std::int16_t count = 0;
  std::uint8_t separator = 0;
  std::uint8_t answer = 0;
  std::string text;  // begins with the blank after the answer letter
  std::array<std::string, 5> choices;
};

// The readers' side: the listing reads question lines only; the test
// generators read whole records.
class MultipleChoiceReader {
 public:
  MultipleChoiceReader();

  // mcquest.dat at its first line (false when it cannot be opened); with
  // choices, the three choice files too.
  bool Open(bool withChoices);
  bool AtEnd();
  // false when what was left was no question: a last line cut short
  // before its answer letter.
  bool ReadQuestionLine(MultipleChoiceQuestion& question);
  // Question `code`, from the first lines of all four files on; false
  // (nothing read) when the bank has no question with that code.
  bool Fetch(int code, MultipleChoiceQuestion& question);
  void Close();

 private:
  std::int16_t ReadCount();
  TextFile question_;
  std::array<TextFile, 3> choices_;
};

}  // namespace morva
