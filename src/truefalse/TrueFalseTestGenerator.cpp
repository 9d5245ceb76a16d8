/*
 * Runs the shared test generator over a reader of the true/false bank.
 */
#include "truefalse/TrueFalseTestGenerator.h"

#include "bank/TrueFalseBank.h"
#include "shell/TestMaking.h"

namespace morva {

void TrueFalseTestGenerator(Console& console) {
  TrueFalseReader bank;
  RunTestGenerator(console, bank);
}

}  // namespace morva
