#pragma once

namespace morva {
class Console;
void TrueFalseEntry(Console& console);
}  // namespace morva
