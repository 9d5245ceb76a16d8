#include "multiplechoice/MultipleChoiceFastPrinting.h"

#include "bank/MultipleChoiceBank.h"
#include "console/screen/Colours.h"
#include "shell/TestMaking.h"

namespace morva {

void MultipleChoiceFastPrinting(Console& console) {
  MultipleChoiceReader bank;
  // The answer key is offered in dark grey, with no blank line before it.
  RunFastPrinting(console, bank, FastKeyOffer{DarkGrey, false});
}

}  // namespace morva
