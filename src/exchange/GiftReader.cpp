/*
 * Reads GIFT text as blocks parted by blank lines and makes a question of each. NextBlock gathers
 * the lines, ReadGiftQuestion takes off name, format tag and text, and ReadAnswers tells the kind
 * of question from the marks between the braces. True/false questions and choices with one right
 * answer are taken; other kinds get a skipReason. Backslashes stay in place while marks are
 * searched for, and Unescaped removes them only from pieces already cut out, since a literal brace
 * would otherwise pass for a mark.
 */
#include "exchange/GiftReader.h"

#include <vector>

namespace morva::exchange {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The first `what` at or after `from` that no backslash makes literal.
std::size_t FindUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
  // A backslash takes the byte after it out of the search: in "a\{b{" the first open brace found
  // is at 4, not 2.
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == what[0] && s.substr(i, what.size()) == what) {
      return i;
    }
  }
  return npos;
}

// Turns \n into a line end and drops the backslash before GIFT's own marks. Before other
// characters, or at the very end, the backslash is text and stays.
std::string Unescaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char next = s[i + 1];
    if (next == 'n') {
      out.push_back('\n');
      ++i;
    } else if (std::string_view("~=#{}:\\").find(next) != npos) {
      out.push_back(next);
      ++i;
    } else {
      out.push_back('\\');
    }
  }
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Cuts the block at each unescaped ~ or =, then checks the pieces; q gets its bank and choices
// only after every check has passed. "~Rome =Paris ~Oslo" gives three answers with the right one
// at 'b'.
void ReadMultipleChoice(std::string_view block, TextFormat format, SourceQuestion& q) {
  struct Answer {
    char mark;  // '=', '~', or 0 for text before the first mark
    std::string_view text;
  };
  std::vector<Answer> answers;
  std::size_t start = 0;
  char mark = 0;
  // Runs one step past the last byte to close the last answer. A backslash at the very end carries
  // i further still, hence the min below.
  for (std::size_t i = 0;; ++i) {
    if (i < block.size() && block[i] == '\\') {
      ++i;
      continue;
    }
    if (i < block.size() && block[i] != '~' && block[i] != '=') continue;
    const std::string_view text = block.substr(start, std::min(i, block.size()) - start);
    // Text before the first mark counts as an answer if it is not blank; an answer with a mark
    // counts even when empty.
    if (mark != 0 || !Trimmed(text).empty()) answers.push_back({mark, text});
    if (i >= block.size()) break;
    mark = block[i];
    start = i + 1;
  }
  std::size_t rights = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    Answer& a = answers[i];
    a.text = Trimmed(a.text.substr(0, FindUnescaped(a.text, "#")));  // feedback dropped
    if (a.mark == '=') {
      ++rights;
      // A second right answer overwrites the first, which does no harm as more than one is refused
      // below.
      q.answer = static_cast<std::uint8_t>('a' + i);
    } else if (StartsWithGiftWeight(a.text)) {
      q.skipReason =
          "a question with weighted answers (" + std::string(a.text.substr(0, a.text.find('%', 1) + 1)) + ")";
      return;
    }
  }
  if (rights == 0) {
    q.skipReason = "no answer marked right with = (a multiple-answer question)";
    return;
  }
  if (rights > 1) {
    q.skipReason = std::to_string(rights) + " answers marked right with =; a bank question has one";
    return;
  }
  if (answers.size() < kFewestChoices || answers.size() > kMostChoices) {
    q.skipReason = std::to_string(answers.size()) + " answers; a bank question has 3 to 5";
    return;
  }
  q.bank = BankKind::MultipleChoice;
  for (const Answer& a : answers) q.choices.push_back({Unescaped(a.text), format});
}

// The order of the tests decides: a block with ~ is multiple choice even if it also holds = or ->,
// and only a block that fits no earlier kind is compared with the true/false words.
void ReadAnswers(std::string_view block, TextFormat format, SourceQuestion& q) {
  const std::string_view a = Trimmed(block);
  if (a.empty()) {
    q.skipReason = "an essay question (an empty answer block)";
  } else if (a.front() == '#') {
    q.skipReason = "a numerical question";
  } else if (FindUnescaped(a, "~") != npos) {
    ReadMultipleChoice(a, format, q);
  } else if (FindUnescaped(a, "=") != npos && a.find("->") != npos) {
    q.skipReason = "a matching question";
  } else {
    const std::string truth = Upper(Trimmed(a.substr(0, FindUnescaped(a, "#"))));
    if (truth == "T" || truth == "TRUE" || truth == "F" || truth == "FALSE") {
      q.bank = BankKind::TrueFalse;
      // The bank keeps the capital letter: "false#No" is cut at the # and gives 'F'.
      q.answer = static_cast<std::uint8_t>(truth[0]);
    } else {
      q.skipReason = "a short-answer question";
    }
  }
}

}  // namespace

// "%50%" and "%-33.33%" are weights, "%%" and "50%" are not. The length test comes first, so that
// the byte after the % can be looked at.
bool StartsWithGiftWeight(std::string_view s) {
  std::size_t i = 0;
  if (s.size() < 3 || s[i++] != '%') return false;
  if (s[i] == '-') ++i;
  const std::size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == digits) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  return i < s.size() && s[i] == '%';
}

std::optional<SourceQuestion> ReadGiftQuestion(std::string_view block, long line) {
  SourceQuestion q;
  q.line = line;
  std::string_view s = Trimmed(block);
  // A category line is no question, so it gives nullopt and is passed over without a report,
  // unlike a skipped question.
  if (s.substr(0, 10) == "$CATEGORY:") return std::nullopt;
  if (s.substr(0, 2) == "::") {
    // The search starts behind the opening ::, which would otherwise be found as its own end.
    const std::size_t end = FindUnescaped(s, "::", 2);
    if (end == npos) {
      q.skipReason = "a name without its closing ::";
      return q;
    }
    q.name = Unescaped(Trimmed(s.substr(2, end - 2)));
    s = Trimmed(s.substr(end + 2));
  }
  TextFormat format = TextFormat::Html;  // the moodle format: HTML allowed
  for (std::string_view tag : {"[plain]", "[html]", "[moodle]", "[markdown]"}) {
    if (s.substr(0, tag.size()) == tag) {
      format = tag == "[plain]" ? TextFormat::Plain : TextFormat::Html;
      s.remove_prefix(tag.size());
      break;
    }
  }
  const std::size_t open = FindUnescaped(s, "{");
  if (open == npos) {
    q.skipReason = "no answer block: a description, not a question";
    return q;
  }
  const std::size_t close = FindUnescaped(s, "}", open + 1);
  if (close == npos) {
    q.skipReason = "an answer block without its closing }";
    return q;
  }
  q.text.format = format;
  q.text.text = Unescaped(s.substr(0, open));
  const std::string_view after = s.substr(close + 1);
  // Text on both sides of the block makes a gap: "The capital {...} is old." becomes "The capital
  // _____ is old."
  if (!Trimmed(after).empty()) {
    q.text.text += "_____";
    q.text.text += Unescaped(after);
  }
  ReadAnswers(s.substr(open + 1, close - open - 1), format, q);
  return q;
}

// Gathers the next block in block_ and sets line to the number of its first line. False means the
// input ended before another block began.
bool GiftReader::NextBlock(long& line, bool& oversized) {
  block_.clear();
  oversized = false;
  bool started = false;
  long number = 0;
  while (lines_.Next(line_, number)) {
    const std::string_view trimmed = Trimmed(line_);
    if (trimmed.empty()) {
      if (started) return true;
      continue;
    }
    // Comment lines neither start a block nor end one, so a question can go on after them.
    if (trimmed.substr(0, 2) == "//") continue;
    if (!started) {
      started = true;
      line = number;
    }
    // Reading goes on to the blank line without storing this line; stopping here would make the
    // rest of the question look like a new one.
    if (block_.size() + line_.size() >= kMaxQuestionSource) {
      oversized = true;
      continue;
    }
    if (!block_.empty()) block_.push_back('\n');
    block_ += line_;
  }
  // The last block may end with the input instead of a blank line.
  return started;
}

bool GiftReader::Next(ImportedQuestion& question) {
  long line = 0;
  bool oversized = false;
  while (NextBlock(line, oversized)) {
    SourceQuestion found;
    if (oversized) {
      found.line = line;
      // An oversized block is incomplete, so it is reported as skipped without being parsed.
      found.skipReason = kOversizedQuestion;
    } else if (auto read = ReadGiftQuestion(block_, line)) {
      found = std::move(*read);
    } else {
      continue;
    }
    question = TakeQuestion(found, substitute_);
    return true;
  }
  return false;
}

std::string GiftReader::Error() const { return lines_.failed() ? "the file could not be read to its end" : ""; }

}  // namespace morva::exchange
