/*
 * Reads Aiken text line by line and gives one question for each call of Next. Text, choices and
 * answer are gathered in a SourceQuestion, a skipReason is set when they do not fit a bank, and
 * TakeQuestion makes the result, so an unfit question is still returned and can be reported. A
 * line that turns out to start the following question stays in line_, and ahead_ makes NextLine
 * hand it out again.
 */
#include "exchange/AikenReader.h"

#include <vector>

namespace morva::exchange {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// "A)" and "A) Paris" are choices; "A.M. trains" is not, because no space follows the full stop.
bool IsChoice(std::string_view line) {
  return line.size() >= 2 && line[0] >= 'A' && line[0] <= 'Z' && (line[1] == ')' || line[1] == '.') &&
         (line.size() == 2 || IsSpace(line[2]));
}

}  // namespace

bool AikenReader::NextLine() {
  if (ahead_) {
    ahead_ = false;
    return true;
  }
  return lines_.Next(line_, number_);
}

bool AikenReader::Next(ImportedQuestion& question) {
  SourceQuestion found;
  do {
    if (!NextLine()) return false;
  } while (Trimmed(line_).empty());
  found.line = number_;
  found.text.text = Trimmed(line_);
  std::vector<char> labels;
  std::size_t choices = 0;
  bool answered = false;
  while (NextLine()) {
    const std::string_view line = Trimmed(line_);
    if (line.empty()) continue;
    if (IsChoice(line)) {
      // Choices beyond the limit are counted but not stored, so the skip reason can give their
      // true number.
      if (choices++ < kMostChoices) {
        labels.push_back(line[0]);
        found.choices.push_back({std::string(Trimmed(line.substr(2))), TextFormat::Plain});
      }
      continue;
    }
    if (line.substr(0, 7) == "ANSWER:") {
      answered = true;
      const std::string_view letter = Trimmed(line.substr(7));
      char label = letter.size() == 1 ? letter[0] : 0;
      if (label >= 'a' && label <= 'z') label = static_cast<char>(label - 'a' + 'A');
      found.answer = 0;
      // The answer is the position, not the label: with choices A, C and D, "ANSWER: C" gives 'b'.
      // The first of two equal labels wins, and 0 means no match.
      for (std::size_t i = 0; i < labels.size() && found.answer == 0; ++i) {
        if (labels[i] == label) found.answer = static_cast<std::uint8_t>('a' + i);
      }
      if (choices >= kFewestChoices && choices <= kMostChoices && found.answer == 0) {
        found.skipReason = "its ANSWER line names none of its choices";
      }
      break;
    }
    if (choices > 0) {
      ahead_ = true;  // the start of the next question
      break;
    }
    if (found.text.text.size() < kMaxQuestionSource) {
      found.text.text += ' ';
      found.text.text += line;
    }
  }
  if (!answered) {
    found.skipReason = choices == 0 ? "no choices and no ANSWER line" : "no ANSWER line after its choices";
  } else if (choices < kFewestChoices || choices > kMostChoices) {
    found.skipReason = std::to_string(choices) + " choices; a bank question has 3 to 5";
  }
  if (found.skipReason.empty()) {
    found.bank = BankKind::MultipleChoice;
  } else {
    found.choices.clear();
  }
  question = TakeQuestion(found, substitute_);
  return true;
}

std::string AikenReader::Error() const { return lines_.failed() ? "the file could not be read to its end" : ""; }

}  // namespace morva::exchange
