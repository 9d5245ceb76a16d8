#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morva {

class Console;

// A bank as the test generators and the fast printing modes use it; the
// true/false and the multiple-choice bank each stand behind it.
class TestBank {
 public:
  virtual ~TestBank() = default;
  virtual bool Open() = 0;           // false: the bank cannot be opened
  virtual bool Fetch(int code) = 0;  // false: no question with that code
  virtual std::uint8_t answer() const = 0;
  virtual const std::string& text() const = 0;  // the question text as read
  virtual void PrintChoices(Console& console) = 0;
  virtual void Close() = 0;
};

// How the fast printing mode offers the answer key after the test.
struct FastKeyOffer {
  int colour;           // the text colour, or -1 for the colour in effect
  bool blankLineFirst;  // a line holding one blank before the offer
};

// The test generator: question by question, code and test number typed.
void RunTestGenerator(Console& console, TestBank& bank);

// The fast printing mode: the count, then the codes typed as one list.
void RunFastPrinting(Console& console, TestBank& bank, FastKeyOffer offer);

// The line written for a code that is not in the bank.
std::string NoSuchQuestionMessage(int code);

// A whole number typed at a prompt, asked again (after the integer-entry
// check's message) until it is one.
std::int16_t AskWholeNumber(Console& console, std::string_view prompt, bool discardRestOfLine);

}  // namespace morva
