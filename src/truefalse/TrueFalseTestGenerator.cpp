#include "truefalse/TrueFalseTestGenerator.h"

#include "truefalse/TrueFalseTestBank.h"

namespace morva {

void TrueFalseTestGenerator(Console& console) {
  TrueFalseTestBank bank;
  RunTestGenerator(console, bank);
}

}  // namespace morva
