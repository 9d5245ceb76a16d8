#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bank/BankAccess.h"

namespace morva {

class Console;

// How the fast printing mode offers the answer key after the test: the one
// place where the twins differ.
struct FastKeyOffer {
  int colour;           // the text colour, or -1 for the colour in effect
  bool blankLineFirst;  // a line holding one blank before the offer
};

// The test generator: question by question, code and test number typed.
void RunTestGenerator(Console& console, BankReader& bank);

// The fast printing mode: the count, then the codes typed as one list.
void RunFastPrinting(Console& console, BankReader& bank, FastKeyOffer offer);

// The test line of a question (its number, a comma, the text as read) and
// its choice lines ("a," and choice a, and so on; a true/false question has
// none).
void PrintTestQuestion(Console& console, long testNumber, const Question& question);

// The line written for a code that is not in the bank.
std::string NoSuchQuestionMessage(int code);

// A whole number typed at a prompt, asked again (after the integer-entry
// check's message) until it is one.
std::int16_t AskWholeNumber(Console& console, std::string_view prompt, bool discardRestOfLine);

}  // namespace morva
