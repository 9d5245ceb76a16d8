#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankAccess.h"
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

// Whole questions added to the bank: every choice line on the disk before
// the question line that claims it, under the bank's lock.
class MultipleChoiceAppender final : public BankAppender {
 public:
  using BankAppender::Append;
  void Append(std::span<const Question> questions) override;
};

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
  // The staged question added to the bank: on the disk when it returns.
  void Commit();
  void CloseAll();

 private:
  TextFile scratchQuestion_;
  std::array<TextFile, 3> scratchChoices_;
  Question staged_;  // as staged in the scratch files
};

// The readers' side. The listing reads question lines only (mcquest.dat);
// everything else reads whole questions.
class MultipleChoiceReader final : public BankReader {
 public:
  enum class Choices { Read, Skip };
  explicit MultipleChoiceReader(Choices choices = Choices::Read);

  bool Open() override;
  // False too for what is no question: a last line cut short before its
  // answer letter.
  bool Next(Question& question) override;
  bool Fetch(long code, Question& question) override;
  void Close() override;

 private:
  bool AtEnd();
  std::int16_t ReadCount();
  bool ReadQuestionLine(Question& question);
  void ReadChoices(Question& question);

  Choices wanted_;
  TextFile question_;
  std::array<TextFile, 3> choices_;
  std::string line_;
};

}  // namespace morva
