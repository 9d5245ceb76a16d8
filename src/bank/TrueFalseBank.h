#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bank/BankAccess.h"
#include "console/files/TextFile.h"

namespace morva {

// The true/false bank: tfquest.dat holds one question line per question,
// "T" or "F", a blank, the question text, CR LF; the question code is the
// line's number. tftem.dat holds the one question being typed.
namespace truefalse {
constexpr const char* kBankFile = "tfquest.dat";
constexpr const char* kScratchFile = "tftem.dat";
}  // namespace truefalse

// Whole questions added to the bank: one write under the bank's lock, so
// two writers at once never mix lines.
class TrueFalseAppender final : public BankAppender {
 public:
  using BankAppender::Append;
  void Append(std::span<const Question> questions) override;
};

// The entry's side of the bank: erase or append, stage, commit.
class TrueFalseBank {
 public:
  TrueFalseBank();

  void Erase();             // tfquest.dat created empty
  bool OpenForAppend();     // false when there is no bank yet
  void StartQuestion();     // tftem.dat created empty
  void StageAnswer(std::uint8_t letter);  // "T " or "F", no line end yet
  void StageText(std::string_view text);  // the text and its line end
  // The staged question added to the bank: on the disk when it returns.
  void Commit();
  void CloseAll();

 private:
  TextFile scratch_;
  Question staged_;  // as staged in the scratch file
};

// The readers' side: the listing, the test generator, the fast printing mode
// and the commands beside the menus.
class TrueFalseReader final : public BankReader {
 public:
  TrueFalseReader();

  bool Open() override;
  bool Next(Question& question) override;
  bool Fetch(long code, Question& question) override;
  void Close() override;

 private:
  void Read(Question& question);
  TextFile bank_;
  std::string line_;
};

}  // namespace morva
