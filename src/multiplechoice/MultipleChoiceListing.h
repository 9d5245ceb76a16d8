/*
 * Declares the listing of the multiple-choice question bank.
 */
#pragma once

namespace morva {
class Console;
void MultipleChoiceListing(Console& console);
}  // namespace morva
