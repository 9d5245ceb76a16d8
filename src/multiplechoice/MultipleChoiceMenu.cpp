/*
 * Shows the multiple-choice menu by handing a fixed layout to the shared bank menu. The layout
 * carries the title, a warning line and the four functions that the menu can start: entry, test
 * generator, fast printing and listing.
 */
#include "multiplechoice/MultipleChoiceMenu.h"

#include "multiplechoice/MultipleChoiceEntry.h"
#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "multiplechoice/MultipleChoiceListing.h"
#include "multiplechoice/MultipleChoiceTestGenerator.h"
#include "shell/BankMenu.h"

namespace morva {

void MultipleChoiceMenu(Console& console) {
  static constexpr BankMenuLayout kLayout = {
      24,
      "MORVABANK - MULTIPLE CHOICE",
      "                DO NOT CHOOSE FUNCTION \"2\", \"3\" OR \"4\" !!!",
      MultipleChoiceEntry,
      MultipleChoiceTestGenerator,
      MultipleChoiceFastPrinting,
      MultipleChoiceListing,
  };
  RunBankMenu(console, kLayout);
}

}  // namespace morva
