#pragma once

#include <string>

#include "exchange/InputBytes.h"
#include "exchange/QuestionSource.h"

namespace morva::exchange {

// Aiken: a question's first line is its text (lines after it, before the
// first choice, continue it); each choice is a line labelled with a capital
// letter and ")" or "." ("A) Paris", "B. Rome"); the line "ANSWER: B" ends
// the question. Blank lines between questions are optional. A question that
// has choices but goes on without an ANSWER line is skipped, and the line
// that follows starts the next question. Texts are plain.
class AikenReader final : public QuestionSource {
 public:
  AikenReader(std::istream& in, bool substitute) : lines_(in), substitute_(substitute) {}
  bool Next(ImportedQuestion& question) override;
  std::string Error() const override;

 private:
  bool NextLine();  // the line read ahead, if any, or the next

  InputLines lines_;
  bool substitute_;
  std::string line_;
  long number_ = 0;
  bool ahead_ = false;
};

}  // namespace morva::exchange
