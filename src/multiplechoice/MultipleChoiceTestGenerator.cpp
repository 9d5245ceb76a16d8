#include "multiplechoice/MultipleChoiceTestGenerator.h"

#include "multiplechoice/MultipleChoiceTestBank.h"

namespace morva {

void MultipleChoiceTestGenerator(Console& console) {
  MultipleChoiceTestBank bank;
  RunTestGenerator(console, bank);
}

}  // namespace morva
