#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/files/TextFile.h"

namespace morva {

// The true/false bank: tfquest.dat holds one question line per question,
// "T" or "F", a blank, the question text, CR LF; the question code is the
// line's number. tftem.dat holds the one question being typed.
namespace truefalse {
constexpr const char* kBankFile = "tfquest.dat";
constexpr const char* kScratchFile = "tftem.dat";
}  // namespace truefalse

// The entry's side of the bank: erase or append, stage, commit.
class TrueFalseBank {
 public:
  TrueFalseBank();

  void Erase();             // tfquest.dat created empty
  bool OpenForAppend();     // false when there is no bank yet
  void StartQuestion();     // tftem.dat created empty
  void StageAnswer(std::uint8_t letter);  // "T " or "F", no line end yet
  void StageText(std::string_view text);  // the text and its line end
  // Adds the staged line to the bank through the guarded commit: on the
  // disk when it returns; two entries at once never mix lines.
  void Commit();
  void CloseAll();

 private:
  TextFile scratch_;
  std::string staged_;  // the question line as staged in the scratch file
};

// A question line as read: the answer letter, and the text after it (it
// begins with the separator blank).
struct TrueFalseQuestion {
  std::uint8_t answer = 0;
  std::string text;
};

// The readers' side: the listing, the test generator, the fast printing mode.
class TrueFalseReader {
 public:
  TrueFalseReader();

  bool Open();  // at the first line; false when the bank cannot be opened
  bool AtEnd();
  void ReadNext(TrueFalseQuestion& question);
  // Question `code` read from the first line on; false (nothing read) when
  // the bank has no question with that code.
  bool Fetch(int code, TrueFalseQuestion& question);
  void Close();

 private:
  TextFile bank_;
};

}  // namespace morva
