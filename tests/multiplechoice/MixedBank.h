#pragma once

#include <fstream>
#include <string>

namespace morva::test {

// A bank of questions with 3, 5, 3 and 4 choices, in this order. The second
// three-choice question (code 3) has its choices on lines 4 to 6 of
// mcchoice.001, the middle one empty.
inline void WriteMixedBank() {
  const char* const files[][2] = {
      {"mcquest.dat", "3 a First three\r\n5 e Five\r\n3 c Second three\r\n4 b Four\r\n"},
      {"mcchoice.001", "A1\r\nB1\r\nC1\r\nA3\r\n\r\nC3\r\n"},
      {"mcchoice.002", "A4\r\nB4\r\nC4\r\nD4\r\n"},
      {"mcchoice.003", "A2\r\nB2\r\nC2\r\nD2\r\nE2\r\n"},
  };
  for (const auto& file : files) std::ofstream(file[0], std::ios::binary) << file[1];
}

// Question `code` of the mixed bank as printed under a test number: the test
// line and the choice lines, without the spacer line before them.
inline std::string Printed(int code, int testNumber) {
  static const char* const kQuestions[] = {
      ", First three\r\na,A1\r\nb,B1\r\nc,C1\r\n",
      ", Five\r\na,A2\r\nb,B2\r\nc,C2\r\nd,D2\r\ne,E2\r\n",
      ", Second three\r\na,A3\r\nb,\r\nc,C3\r\n",
      ", Four\r\na,A4\r\nb,B4\r\nc,C4\r\nd,D4\r\n",
  };
  return std::to_string(testNumber) + kQuestions[code - 1];
}

constexpr const char* kKeyHeading = "  \r\n  \r\n  \r\n    THE ANSWER(S) FOR THIS TEST: \r\n  \r\n  \r\n";
constexpr const char* kKeyOffer1 = "If you want to print out the answer(s) of this test, please insert";
constexpr const char* kKeyOffer2 = "printer paper(if necessary) and press \"P\".";

}  // namespace morva::test
