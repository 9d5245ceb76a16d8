/*
 * Words a fatal I/O error and throws it as the program's end.
 */
#include "console/ProgramEnd.h"

#include <cstdio>

namespace morva {

void RaiseFatalIoError(int errorNumber, std::string_view place) {
  char number[16];
  // Zero-padded to three digits: 5 gives 005.
  std::snprintf(number, sizeof number, "%03d", errorNumber);
  std::string message = "Runtime error ";
  message += number;
  message += " at ";
  message += place;
  message += ".";
  throw ProgramEnd{errorNumber, std::move(message)};
}

}  // namespace morva
