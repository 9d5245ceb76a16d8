/*
 * Lists the true/false bank by handing the shared listing routine a reader and a layout, whose
 * function turns each question into text.
 */
#include "truefalse/TrueFalseListing.h"

#include "bank/TrueFalseBank.h"
#include "shell/Listing.h"

namespace morva {

void TrueFalseListing(Console& console) {
  static constexpr ListingLayout kLayout = {
      "   MORVA -- Questions listing ",
      "--------------------------------",
      [](long code, const Question& q) {
        return std::to_string(code) + "," + q.TextAsRead() + "   Ans:" + static_cast<char>(q.answer);
      },
  };
  TrueFalseReader bank;
  RunListing(console, bank, kLayout);
}

}  // namespace morva
