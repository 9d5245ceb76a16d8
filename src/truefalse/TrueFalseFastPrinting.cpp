#include "truefalse/TrueFalseFastPrinting.h"

#include "truefalse/TrueFalseTestBank.h"

namespace morva {

void TrueFalseFastPrinting(Console& console) {
  TrueFalseTestBank bank;
  // The answer key is offered in the colour in effect, after a blank line.
  RunFastPrinting(console, bank, FastKeyOffer{-1, true});
}

}  // namespace morva
