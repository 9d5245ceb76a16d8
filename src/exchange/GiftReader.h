#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/InputBytes.h"
#include "exchange/QuestionSource.h"

namespace morva::exchange {

// GIFT as Moodle reads it: questions are separated by blank lines; lines
// starting with // are comments; $CATEGORY: blocks are passed over; an
// optional ::name:: and [plain] [html] [moodle] [markdown] format tag (moodle
// when none; all but plain are read as HTML, and answers take the
// question's) lead the text; \ makes ~ = # { } : \ literal and \n is a line
// break. The first answer block {...} gives the type:
//   {T} {TRUE} {F} {FALSE} (any case), feedback after # dropped: true/false;
//   with a ~: multiple choice, taken with exactly one = answer, no %weight% on
//     the others, 3 to 5 answers; text before the first ~ or = is a wrong
//     answer; feedback dropped;
//   empty: essay; #...: numerical; = with ->: matching; otherwise short
//     answer: all skipped.
// Text after the block makes it a missing-word question: _____ stands in the
// question text where the block was.
class GiftReader final : public QuestionSource {
 public:
  GiftReader(std::istream& in, bool substitute) : lines_(in), substitute_(substitute) {}
  bool Next(ImportedQuestion& question) override;
  std::string Error() const override;

 private:
  // The next block of lines up to a blank line, comments left out.
  bool NextBlock(long& line, bool& oversized);

  InputLines lines_;
  bool substitute_;
  std::string line_;
  std::string block_;
};

// Whether an answer's text starts with a weight such as %50% or %-33.3%
// (there is no escape for it).
bool StartsWithGiftWeight(std::string_view text);

// One block of a GIFT file; nothing for a category.
std::optional<SourceQuestion> ReadGiftQuestion(std::string_view block, long line);

}  // namespace morva::exchange
