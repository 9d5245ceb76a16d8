#pragma once

namespace morva {
class Console;
void MultipleChoiceMenu(Console& console);
}  // namespace morva
