#pragma once

#include <cstdint>
#include <string_view>

namespace morva {

class Console;

// Status values of the shared checks.
constexpr std::int16_t kAccepted = 1;  // go on
constexpr std::int16_t kRefused = 4;   // repeat

// The two forms of the printer-offline prompt: the caller sends the line
// again (retry) or ends its function (abort).
enum class OfflineForm { Retry, Abort };

// A bank file could not be opened for reading; returns after a key.
void ShowNoDataScreen(Console& console);

// Written in the text colour in effect; returns after a key.
void ShowPrinterOfflinePrompt(Console& console, OfflineForm form);

// Given the result of a tested keyboard number read: status 4 (after the
// message and a key) when the text was not a whole number, 1 otherwise.
void CheckIntegerEntry(Console& console, int readResult, std::int16_t& status);

// The warning of the fast printing modes; returns 13.25 seconds later.
void ShowInvalidValueBox(Console& console);

// The printer test after a tested write: status 1 when the line was
// printed, 4 (after the retry prompt and a key) when it must be sent again.
std::int16_t PrinterStatus(Console& console, int writeResult);

// The printer test in its retry form: after each refusal, what the printer
// has not taken of the line (and its line end) is sent again, until it is.
void PrintUntilAccepted(Console& console, std::string_view line);

// The printer test in its abort form: false (after the prompt and a key)
// when the printer refused the line.
bool PrintOrAbort(Console& console, std::string_view line);

}  // namespace morva
