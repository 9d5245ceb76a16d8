#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morva {

// The two banks.
enum class BankKind : std::uint8_t { TrueFalse, MultipleChoice };

// One question of a bank. Texts are CP437 bytes.
struct Question {
  // "T" or "F"; for multiple choice the lower-case letter of the right
  // choice, "a" to "e".
  std::uint8_t answer = 0;
  // The question text, without the blank that separates it from the answer.
  std::string text;
  // Multiple choice: the 3 to 5 choice texts, in the order of the bank (the
  // first is choice "a"). True/false: none.
  std::vector<std::string> choices;

  // What a reader found besides, so that a question prints as it stands in
  // the bank even when the bank was edited by hand:
  // the byte after the answer letter (0 when the line ended there);
  std::uint8_t separator = ' ';
  // for multiple choice, the choice count as stored: outside 3 to 5 only in
  // a bank damaged from outside, and such a question has no choices.
  int count = 0;

  // The text as the readers take it, separator first: what the listings and
  // the tests print after the comma.
  std::string TextAsRead() const {
    return separator == 0 ? text : static_cast<char>(separator) + text;
  }
};

// What the readers take of a stored text: the rest of a longer line is not
// read, so a question or choice must fit in these to be stored whole.
constexpr std::size_t kMaxQuestionText = 254;  // 255 with the separator blank
constexpr std::size_t kMaxChoiceText = 255;
constexpr std::size_t kFewestChoices = 3;
constexpr std::size_t kMostChoices = 5;

}  // namespace morva
