#pragma once

#include <string>
#include <string_view>

#include "console/files/IoResult.h"

namespace morva {

// Ends the program from anywhere inside it: unwinds to main, which writes the
// message (if any) at the cursor, restores the terminal and exits.
struct ProgramEnd {
  int exitCode = 0;
  std::string message;   // written at the cursor, then a line end
  bool terminalGone = false;  // the terminal hung up: nothing more is drawn
};

// The fatal I/O error: "Runtime error 002 at <place>." and the error number
// as exit code.
[[noreturn]] void RaiseFatalIoError(int errorNumber, std::string_view place);

// Throws the fatal I/O error when an untested operation failed.
inline void Require(int result, std::string_view place) {
  if (result != 0) RaiseFatalIoError(result, place);
}

// The same for an operation that reads something: the value read.
template <class T>
T Require(const Io<T>& result, std::string_view place) {
  Require(result.error, place);
  return result.value;
}

}  // namespace morva
