#pragma once

#include "bank/MultipleChoiceBank.h"
#include "console/Console.h"
#include "shell/TestMaking.h"

namespace morva {

// The multiple-choice bank as the test generator and the fast printing mode
// use it: a question is printed with its choice lines.
class MultipleChoiceTestBank final : public TestBank {
 public:
  bool Open() override { return reader_.Open(true); }
  bool Fetch(int code) override { return reader_.Fetch(code, question_); }
  std::uint8_t answer() const override { return question_.answer; }
  const std::string& text() const override { return question_.text; }
  void Close() override { reader_.Close(); }

  // "a," and choice a, and so on; a count other than 3 to 5 prints none.
  void PrintChoices(Console& console) override {
    if (multiplechoice::ChoiceFileOf(question_.count) < 0) return;
    for (int i = 0; i < question_.count; ++i) {
      console.Print(std::string(1, static_cast<char>('a' + i)) + "," + question_.choices[i]);
    }
  }

 private:
  MultipleChoiceReader reader_;
  MultipleChoiceQuestion question_;
};

}  // namespace morva
