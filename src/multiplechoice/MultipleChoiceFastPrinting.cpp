#include "multiplechoice/MultipleChoiceFastPrinting.h"

#include "multiplechoice/MultipleChoiceTestBank.h"

namespace morva {

void MultipleChoiceFastPrinting(Console& console) {
  MultipleChoiceTestBank bank;
  // The answer key is offered in dark grey, with no blank line before it.
  RunFastPrinting(console, bank, FastKeyOffer{DarkGrey, false});
}

}  // namespace morva
