#pragma once

namespace morva {
class Console;
void TrueFalseMenu(Console& console);
}  // namespace morva
