#include "truefalse/TrueFalseFastPrinting.h"

#include "bank/TrueFalseBank.h"
#include "shell/TestMaking.h"

namespace morva {

void TrueFalseFastPrinting(Console& console) {
  TrueFalseReader bank;
  // The answer key is offered in the colour in effect, after a blank line.
  RunFastPrinting(console, bank, FastKeyOffer{-1, true});
}

}  // namespace morva
