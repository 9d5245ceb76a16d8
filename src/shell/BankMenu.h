#pragma once

#include <string_view>

namespace morva {

class Console;

// The menu of a bank, shared by the two banks: they differ only in the
// frame's height, the title and the second caution line.
struct BankMenuLayout {
  int frameRows;                 // 23 for true/false, 24 for multiple choice
  std::string_view title;        // at column 24 of row 2
  std::string_view cautionLine;  // row 20
  void (*entry)(Console&);
  void (*testGenerator)(Console&);
  void (*fastPrinting)(Console&);
  void (*listing)(Console&);
};

// Draws the menu and runs the chosen functions until key 5.
void RunBankMenu(Console& console, const BankMenuLayout& layout);

}  // namespace morva
