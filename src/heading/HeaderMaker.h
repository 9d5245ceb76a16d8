#pragma once

namespace morva {
class Console;
// Up to nine heading lines typed on a framed screen, then printed.
void HeaderMaker(Console& console);
}  // namespace morva
