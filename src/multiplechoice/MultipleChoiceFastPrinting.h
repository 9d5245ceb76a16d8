/*
 * Declares the fast printing mode for multiple-choice questions.
 */
#pragma once

namespace morva {
class Console;
void MultipleChoiceFastPrinting(Console& console);
}  // namespace morva
