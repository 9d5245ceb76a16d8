#pragma once

#include <istream>
#include <memory>
#include <string>

#include "exchange/ExchangeFormat.h"
#include "exchange/ImportedQuestion.h"

namespace morva::exchange {

// The questions of an imported file, read one at a time: memory stays flat
// however many the file holds.
class QuestionSource {
 public:
  virtual ~QuestionSource() = default;
  // The next question of the file, taken or skipped; false at the end.
  // Categories and comments are no questions and are passed over.
  virtual bool Next(ImportedQuestion& question) = 0;
  // Why reading ended before the end of the file (a read error, a file that
  // is not of the format at all); empty when it did not.
  virtual std::string Error() const = 0;
};

std::unique_ptr<QuestionSource> OpenSource(Format format, std::istream& in, bool substitute);

}  // namespace morva::exchange
