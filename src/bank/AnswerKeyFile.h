#pragma once

#include <cstdint>
#include <string>

namespace morva {

class Console;

// answer.dat: the answer letters of the test being made, one key line each,
// in the order the questions were printed.
//
// Two tests may be made at once in one folder, so the test keeps its own
// letters and prints its key from them; answer.dat is replaced whole at
// every flush (a new file renamed into its place), so that it always holds
// one test's key, never a mix.
class AnswerKeyFile {
 public:
  // Printed key lines: "   T" in the test generators; "1,  T" (numbered as
  // the questions are) in the fast printing modes.
  enum class Form { Unnumbered, Numbered };

  void Start();  // answer.dat emptied
  void Record(std::uint8_t answer);
  void Flush();  // every recorded line on the disk
  void Print(Console& console, Form form);
  void Close();

 private:
  std::string letters_;
};

}  // namespace morva
