#pragma once

#include <string>
#include <string_view>

#include "bank/Question.h"
#include "console/files/TextFile.h"

namespace morva {

// The rest of a question line as a reader took it (the separator, then the
// text) into the question.
inline void TakeTextAsRead(const std::string& rest, Question& question) {
  if (rest.empty()) {
    question.separator = 0;
    question.text.clear();
    return;
  }
  question.separator = static_cast<std::uint8_t>(rest[0]);
  question.text.assign(rest, 1);
}

// A text as a bank line holds it: a line end or an end-of-file mark inside
// it would break the bank, so any that reaches here becomes a blank.
inline void AppendToBankLine(std::string& line, std::string_view text) {
  for (char c : text) line.push_back(c == '\r' || c == '\n' || c == TextFile::kEndOfFile ? ' ' : c);
}

// The end that the question lines of both banks share: the answer letter, a
// blank, the text, the line end.
inline void AppendAnswerAndText(std::string& lines, const Question& question) {
  lines.push_back(static_cast<char>(question.answer));
  lines.push_back(' ');
  AppendToBankLine(lines, question.text);
  lines += "\r\n";
}

}  // namespace morva
