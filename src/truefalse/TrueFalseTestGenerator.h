/*
 * Declares the true/false test generator, which works through the given console.
 */
#pragma once

namespace morva {
class Console;
void TrueFalseTestGenerator(Console& console);
}  // namespace morva
