/*
 * Stands in for the bank files in the exchange tests and puts questions into forms that are easy
 * to compare. MemoryBank plays the reading side and MemoryAppender collects what an import writes,
 * while ReadAll runs a text through the real reader and Described turns each result into one line.
 * Comparison and printing of Question are added at the end for the test library.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "bank/BankAccess.h"
#include "exchange/QuestionSource.h"

namespace morva::exchange::testing {

// A bank in memory, read as the commands read one.
class MemoryBank : public BankReader {
 public:
  // A bank that does not exist: Open returns false. A bank built from an empty list, in contrast,
  // exists and has no questions.
  MemoryBank() = default;
  explicit MemoryBank(std::vector<Question> questions) : questions_(std::move(questions)), exists_(true) {}

  // Starts again at the first question, so one object can be read more than once.
  bool Open() override {
    next_ = 0;
    return exists_;
  }
  bool Next(Question& question) override {
    if (next_ >= questions_.size()) return false;
    question = questions_[next_++];
    return true;
  }
  // Codes count from 1, so code 1 is questions_[0]. Outside 1 to the size it returns false and
  // leaves the question as it was. The place of Next does not move.
  bool Fetch(long code, Question& question) override {
    if (code < 1 || static_cast<std::size_t>(code) > questions_.size()) return false;
    question = questions_[static_cast<std::size_t>(code - 1)];
    return true;
  }
  void Close() override {}

 private:
  std::vector<Question> questions_;
  bool exists_ = false;
  std::size_t next_ = 0;
};

// Keeps all questions in the order they came, over any number of calls. The using line is needed
// because overriding one Append would hide the base's other forms.
class MemoryAppender : public BankAppender {
 public:
  using BankAppender::Append;
  void Append(std::span<const Question> questions) override {
    appended.insert(appended.end(), questions.begin(), questions.end());
  }
  std::vector<Question> appended;
};

// Leaves the choices empty, as a true/false question has none.
inline Question TrueFalse(char answer, std::string text) {
  return {static_cast<std::uint8_t>(answer), std::move(text), {}};
}
inline Question Choice(char answer, std::string text, std::vector<std::string> choices) {
  return {static_cast<std::uint8_t>(answer), std::move(text), std::move(choices)};
}

// Every question of a file, read as the import reads it.
inline std::vector<ImportedQuestion> ReadAll(Format format, const std::string& file, bool substitute = false) {
  // Declared before the source that reads from it, so it is destroyed after it.
  std::istringstream in(file);
  auto source = OpenSource(format, in, substitute);
  std::vector<ImportedQuestion> all;
  ImportedQuestion q;
  while (source->Next(q)) all.push_back(q);
  return all;
}

// A question as its bank lines say it ("T text", "3 b text | a | b | c"), or
// "skipped: why"; notes after it in brackets.
inline std::string Described(const ImportedQuestion& q) {
  std::string out;
  // A skipped question is described by its reason alone; its notes are not shown.
  if (!q.taken) return "skipped: " + q.skipReason;
  if (q.bank == BankKind::TrueFalse) {
    out = std::string(1, static_cast<char>(q.question.answer)) + " " + q.question.text;
  } else {
    out = std::to_string(q.question.choices.size()) + " " + static_cast<char>(q.question.answer) + " " +
          q.question.text;
    for (const std::string& choice : q.question.choices) out += " | " + choice;
  }
  for (const std::string& note : q.notes) out += " [" + note + "]";
  return out;
}

}  // namespace morva::exchange::testing

namespace morva {

// Stands in the namespace of Question, not in testing, because that is where argument-dependent
// lookup finds it when GoogleTest compares vectors of questions.
inline bool operator==(const Question& a, const Question& b) {
  return a.answer == b.answer && a.text == b.text && a.choices == b.choices;
}

// GoogleTest calls this for failure messages; without it a Question would be shown as raw bytes.
inline void PrintTo(const Question& q, std::ostream* os) {
  *os << "{" << static_cast<char>(q.answer) << " \"" << q.text << "\"";
  for (const std::string& choice : q.choices) *os << " | \"" << choice << "\"";
  *os << "}";
}

}  // namespace morva
