/*
 * Declares the test generator for the multiple-choice bank.
 */
#pragma once

namespace morva {
class Console;
void MultipleChoiceTestGenerator(Console& console);
}  // namespace morva
