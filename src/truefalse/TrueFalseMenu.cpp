/*
 * Runs the true/false bank's menu by giving the shared menu routine a fixed layout of texts and
 * functions.
 */
#include "truefalse/TrueFalseMenu.h"

#include "shell/BankMenu.h"
#include "truefalse/TrueFalseEntry.h"
#include "truefalse/TrueFalseFastPrinting.h"
#include "truefalse/TrueFalseListing.h"
#include "truefalse/TrueFalseTestGenerator.h"

namespace morva {

void TrueFalseMenu(Console& console) {
  // The four functions share one signature, so the compiler would not catch two of them swapped.
  static constexpr BankMenuLayout kLayout = {
      23,
      "MORVABANK - TRUE & FALSE",
      "                DO NOT CHOOSE \"2\", \"3\" OR \"4\" !!!",
      TrueFalseEntry,
      TrueFalseTestGenerator,
      TrueFalseFastPrinting,
      TrueFalseListing,
  };
  RunBankMenu(console, kLayout);
}

}  // namespace morva
