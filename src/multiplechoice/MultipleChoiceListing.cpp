/*
 * Lists the questions of the multiple-choice bank through the shared listing routine. This code
 * supplies only the two heading lines, the format of a row and the reader.
 */
#include "multiplechoice/MultipleChoiceListing.h"

#include "bank/MultipleChoiceBank.h"
#include "shell/Listing.h"

namespace morva {

void MultipleChoiceListing(Console& console) {
  static constexpr ListingLayout kLayout = {
      "                    MORVA -- Questions listing ",
      "                 --------------------------------",
      [](long code, const Question& q) {
        // Question 12 with 4 choices and answer b ends up as "12,", its text, "  Choices:4
        // Ans:b".
        return std::to_string(code) + "," + q.TextAsRead() + "  Choices:" + std::to_string(q.count) +
               "   Ans:" + static_cast<char>(q.answer);
      },
  };
  // Only mcquest.dat is read: the listing shows no choices.
  MultipleChoiceReader bank(MultipleChoiceReader::Choices::Skip);
  RunListing(console, bank, kLayout);
}

}  // namespace morva
