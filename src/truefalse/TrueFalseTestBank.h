#pragma once

#include "bank/TrueFalseBank.h"
#include "shell/TestMaking.h"

namespace morva {

// The true/false bank as the test generator and the fast printing mode use it.
class TrueFalseTestBank final : public TestBank {
 public:
  bool Open() override { return reader_.Open(); }
  bool Fetch(int code) override { return reader_.Fetch(code, question_); }
  std::uint8_t answer() const override { return question_.answer; }
  const std::string& text() const override { return question_.text; }
  void PrintChoices(Console&) override {}  // a true/false question has none
  void Close() override { reader_.Close(); }

 private:
  TrueFalseReader reader_;
  TrueFalseQuestion question_;
};

}  // namespace morva
