#pragma once

#include <span>

#include "bank/Question.h"

namespace morva {

// A bank read question by question, as the menus and the commands beside
// them read it. Failures other than a missing bank end the program with the
// fatal I/O error, as everywhere.
class BankReader {
 public:
  virtual ~BankReader() = default;
  // At the first question; false when the bank cannot be opened (there is
  // none yet).
  virtual bool Open() = 0;
  // The next question in bank order; false at the end of the bank.
  virtual bool Next(Question& question) = 0;
  // Question `code` (1 for the first), read from the start of the bank;
  // false, with nothing read, when the bank has no question with that code.
  virtual bool Fetch(long code, Question& question) = 0;
  virtual void Close() = 0;
};

// A bank that whole questions are appended to through the guarded commit:
// all of the questions of one call together, on the disk and under the
// bank's lock when it returns. 2 (as the fatal I/O error) when there is no
// bank to append to.
class BankAppender {
 public:
  virtual ~BankAppender() = default;
  virtual void Append(std::span<const Question> questions) = 0;
  void Append(const Question& question) { Append(std::span<const Question>(&question, 1)); }
};

}  // namespace morva
