/*
 * Runs the shared test generator on a reader of the multiple-choice bank.
 */
#include "multiplechoice/MultipleChoiceTestGenerator.h"

#include "bank/MultipleChoiceBank.h"
#include "shell/TestMaking.h"

namespace morva {

void MultipleChoiceTestGenerator(Console& console) {
  MultipleChoiceReader bank;
  RunTestGenerator(console, bank);
}

}  // namespace morva
