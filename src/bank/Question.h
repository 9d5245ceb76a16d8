#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

// The two banks.
enum class BankKind : std::uint8_t { TrueFalse, MultipleChoice };

// One question of a bank as it is stored. Texts are CP437 bytes.
struct Question {
  // "T" or "F"; for multiple choice the lower-case letter of the right
  // choice, "a" to "e".
  std::uint8_t answer = 0;
  // The question text, without the blank that separates it from the answer.
  std::string text;
  // Multiple choice: the 3 to 5 choice texts, in the order of the bank (the
  // first is choice "a"). True/false: none.
  std::vector<std::string> choices;
};

// What the readers take of a stored text: the rest of a longer line is not
// read, so a question or choice must fit in these to be stored whole.
constexpr std::size_t kMaxQuestionText = 254;  // 255 with the separator blank
constexpr std::size_t kMaxChoiceText = 255;
constexpr std::size_t kFewestChoices = 3;
constexpr std::size_t kMostChoices = 5;

}  // namespace morva
