#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankAccess.h"
#include "versions/Versions.h"

namespace morva::test {

// A bank in memory that counts how it is read.
class MemoryBank final : public BankReader {
 public:
  explicit MemoryBank(std::vector<Question> questions, bool exists = true)
      : questions_(std::move(questions)), exists_(exists) {}

  bool Open() override {
    ++opens;
    next_ = 0;
    return exists_;
  }
  bool Next(Question& question) override {
    ++nexts;
    if (next_ >= questions_.size()) return false;
    question = questions_[next_++];
    return true;
  }
  bool Fetch(long, Question&) override {
    ADD_FAILURE() << "the versions are read in one pass, not question by question";
    return false;
  }
  void Close() override { ++closes; }

  const std::vector<Question>& questions() const { return questions_; }
  int opens = 0, nexts = 0, closes = 0;

 private:
  std::vector<Question> questions_;
  bool exists_;
  std::size_t next_ = 0;
};

class PaperSink final : public LineSink {
 public:
  void Line(std::string_view bytes) override { lines.emplace_back(bytes); }
  // The lines as one text, each ended by "\n".
  std::string Text() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  std::vector<std::string> lines;
};

inline Question TrueFalse(char answer, std::string text) { return Question{static_cast<std::uint8_t>(answer), std::move(text), {}}; }
inline Question Choices(char answer, std::string text, std::vector<std::string> choices) {
  return Question{static_cast<std::uint8_t>(answer), std::move(text), std::move(choices)};
}

// A run with its exit code, its printout and what it said.
struct VersionsRun {
  int code = -1;
  PaperSink paper;
  std::string err;
};

VersionsRun RunOn(const VersionsOptions& options, MemoryBank& bank);

// The printout read back by its layout; a line out of place fails the test.
struct PrintedItem {
  int number = 0;
  std::string text;                  // after "n, "
  std::vector<std::string> choices;  // after "a,", "b," ...
};
struct PrintedVersion {
  std::vector<std::string> headings;
  char letter = 0;
  std::vector<PrintedItem> items;
};
struct KeyLine {
  int item = 0;
  long code = 0;
  char answer = 0;
};
struct Printout {
  std::vector<PrintedVersion> versions;
  std::vector<std::string> keyHeadings;
  std::string keyTitle;
  std::vector<std::uint64_t> keySeeds;  // one per version
  std::vector<std::vector<KeyLine>> key;
};
Printout ReadPrintout(const std::vector<std::string>& lines, std::size_t headings, bool multipleChoice);

}  // namespace morva::test
