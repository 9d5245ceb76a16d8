#pragma once

#include <string>
#include <string_view>

#include "bank/BankAccess.h"

namespace morva {

class Console;

// How a bank's listing looks on paper: its heading (the printer test), the
// ruler under it, and the printed line of a question.
struct ListingLayout {
  std::string_view heading;
  std::string_view ruler;
  std::string (*line)(long code, const Question& question);
};

// Prints the whole bank with the question codes, and shows it on the screen.
void RunListing(Console& console, BankReader& bank, const ListingLayout& layout);

}  // namespace morva
