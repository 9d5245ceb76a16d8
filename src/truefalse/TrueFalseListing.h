#pragma once

namespace morva {
class Console;
void TrueFalseListing(Console& console);
}  // namespace morva
