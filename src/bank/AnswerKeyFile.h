#pragma once

#include <cstdint>

#include "console/TextFile.h"

namespace morva {

class Console;

// answer.dat: the answer letters of the test being made, one key line each,
// in the order the questions were printed.
class AnswerKeyFile {
 public:
  // Printed key lines: "   T" in the test generators; "1,  T" (numbered as
  // the questions are) in the fast printing modes.
  enum class Form { Unnumbered, Numbered };

  AnswerKeyFile();

  void Start();  // answer.dat created empty
  void Record(std::uint8_t answer);
  void Flush();  // every recorded line on the disk
  void Print(Console& console, Form form);
  void Close();

 private:
  TextFile file_;
};

}  // namespace morva
