#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bank/Question.h"
#include "exchange/SourceText.h"

namespace morva::exchange {

struct SourceText {
  std::string text;  // UTF-8 as in the file, escapes already resolved
  TextFormat format = TextFormat::Plain;
};

// A question as a reader found it in a file, before its texts become bank
// text.
struct SourceQuestion {
  long line = 0;     // where it starts in the file, from 1
  std::string name;  // as in the file; may be empty
  // Why it is no question a bank holds (its type, its answers); empty when it is one.
  std::string skipReason;
  BankKind bank = BankKind::TrueFalse;
  SourceText text;
  std::vector<SourceText> choices;  // multiple choice: 3 to 5
  std::uint8_t answer = 0;          // 'T' or 'F'; 'a' to 'e'
};

// A question of an imported file as the import takes it, or the reason it
// does not.
struct ImportedQuestion {
  long line = 0;
  std::string name;  // as the report shows it (ShownName)
  bool taken = false;
  BankKind bank = BankKind::TrueFalse;
  Question question;               // taken: ready to append to its bank
  std::string skipReason;          // not taken: why
  bool refusedCharacter = false;   // not taken for a character the banks cannot hold
  std::vector<std::string> notes;  // taken: images left out, characters substituted
};

// The bank question a found question gives: texts made plain and turned into
// bank text by the typing rules. A character those refuse skips the question
// unless `substitute`, which puts '?' in its place; a text longer than the
// bank readers take skips it in any case.
ImportedQuestion TakeQuestion(const SourceQuestion& found, bool substitute);

}  // namespace morva::exchange
