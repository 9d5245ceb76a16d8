#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "bank/Question.h"
#include "exchange/ExchangeFormat.h"

namespace morva::exchange {

// Writes bank questions to a file of a learning platform, one at a time, in
// UTF-8 without a byte-order mark. Texts are shown as the bank's characters
// (text::AppendStoredText). Blanks at either end of a text are written as
// figure spaces (U+2007): every format trims blanks there, the platforms
// keep and show figure spaces, and the typing rules fold them back to
// blanks, so a text comes back whole.
class QuestionWriter {
 public:
  struct Result {
    bool written = true;
    std::string note;  // why it was left out, or what a platform will make of it
  };

  virtual ~QuestionWriter() = default;
  virtual void Begin() {}
  // Question `code` of a bank.
  virtual Result Write(BankKind bank, long code, const Question& question) = 0;
  virtual void End() {}
};

//   GIFT: "::TF 12::[plain]text{TRUE}" or "{FALSE}"; "::MC 7::[plain]text{",
//     one line per choice in bank order ("\t=" for the right one, "\t~" for
//     the others), "}"; a blank line after each question; \ ~ = # { } :
//     escaped with a backslash.
//   Moodle XML: <quiz> of truefalse and multichoice questions (single,
//     answers not shuffled, abc numbering, fraction 100 on the right answer),
//     texts plain_text with & < > escaped.
//   Aiken: multiple choice only; "A) text" choice lines, "ANSWER: X", a blank
//     line after each question. A question without text cannot be written.
std::unique_ptr<QuestionWriter> MakeWriter(Format format, std::ostream& out);

}  // namespace morva::exchange
