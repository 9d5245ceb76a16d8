#pragma once

namespace morva {
class Console;
void MultipleChoiceEntry(Console& console);
}  // namespace morva
