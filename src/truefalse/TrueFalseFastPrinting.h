/*
 * Declares true/false fast printing; a reference needs Console declared, not defined.
 */
#pragma once

namespace morva {
class Console;
void TrueFalseFastPrinting(Console& console);
}  // namespace morva
