/*
 * Pulls questions out of a Moodle XML stream in two stages. QuestionElements scans the bytes and
 * copies one question element at a time into a string; ReadXmlQuestion then parses just that
 * string with pugixml and fills a SourceQuestion, or its skip reason. MoodleXmlReader::Next joins
 * the two and hands the result to TakeQuestion. While a question is being copied, element_ in
 * QuestionElements points at the caller's string, and Advance, through which the scanner moves
 * forward, appends to it.
 */
#include "exchange/MoodleXmlReader.h"

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

namespace morva::exchange {
namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first byte of `s` that `stop` accepts, or its size.
template <class Stop>
std::size_t Until(std::string_view s, Stop stop) {
  std::size_t i = 0;
  while (i < s.size() && !stop(s[i])) ++i;
  return i;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Appends before skipping, since Skip gives up the bytes the view shows. With 10 bytes of room
// left and n of 30, 10 are kept, 30 are skipped and the element is marked oversized, so scanning
// goes on to its end in bounded memory.
void QuestionElements::Advance(std::size_t n) {
  if (element_ != nullptr) {
    const std::size_t room = kMaxQuestionSource - std::min(element_->size(), kMaxQuestionSource);
    if (n > room) oversized_ = true;
    element_->append(bytes_.Ahead().substr(0, std::min(n, room)));
  }
  bytes_.Skip(n);
}

bool QuestionElements::Take(std::string_view text) {
  const std::string_view ahead = bytes_.Ahead(text.size());
  if (ahead.substr(0, text.size()) != text) return false;
  Advance(text.size());
  return true;
}

bool QuestionElements::SkipTo(std::string_view what, bool keep) {
  // Clearing element_ for a while makes Advance drop the bytes; it is put back on every way out of
  // the loop.
  std::string* element = element_;
  if (!keep) element_ = nullptr;
  bool found = false;
  for (;;) {
    const std::string_view ahead = bytes_.Ahead(what.size());
    if (ahead.size() < what.size()) {
      Advance(ahead.size());
      break;
    }
    const std::size_t at = ahead.find(what);
    if (at != std::string_view::npos) {
      Advance(at);
      found = true;
      break;
    }
    // For "-->" with 100 bytes ahead, 98 are passed and 2 stay, so a match split between two
    // blocks is still found.
    Advance(ahead.size() - (what.size() - 1));  // a match may start in the last bytes
  }
  element_ = element;
  return found;
}

void QuestionElements::SkipPast(std::string_view end) {
  if (SkipTo(end, true)) Advance(end.size());
}

// Quotes are tracked so that a > inside a quoted value does not end the declaration, and brackets
// so that those of an internal subset do not either.
void QuestionElements::SkipDeclaration() {
  int depth = 0;  // inside the [ ] of an internal subset
  char quote = 0;
  for (std::string_view ahead = bytes_.Ahead(); !ahead.empty(); ahead = bytes_.Ahead()) {
    const char c = ahead[0];
    Advance(1);
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (depth > 0) --depth;
    } else if (c == '>' && depth == 0) {
      return;
    }
  }
}

std::string QuestionElements::ReadName() {
  std::string name;
  for (std::string_view ahead = bytes_.Ahead(); !ahead.empty(); ahead = bytes_.Ahead()) {
    const std::size_t end = Until(ahead, [](char c) { return IsSpace(c) || c == '>' || c == '/'; });
    // At most 16 characters are kept, however long the name; a cut name is still longer than
    // "question" or "file" and so cannot be mistaken for them.
    name.append(ahead.substr(0, std::min<std::size_t>(end, 16 - std::min<std::size_t>(name.size(), 16))));
    Advance(end);
    if (end < ahead.size()) break;
  }
  return name;
}

// Tells an empty-element tag by the byte just before the closing >. `previous` outlives each
// block, so a / and a > split between two blocks still count; after a quoted value it holds the
// quote, so a / inside the quotes does not count.
bool QuestionElements::SkipTagRest() {
  char quote = 0;
  char previous = 0;
  for (std::string_view ahead = bytes_.Ahead(); !ahead.empty(); ahead = bytes_.Ahead()) {
    if (quote != 0) {
      const std::size_t end = ahead.find(quote);
      Advance(end == std::string_view::npos ? ahead.size() : end + 1);
      if (end != std::string_view::npos) previous = quote, quote = 0;
      continue;
    }
    const std::size_t at = Until(ahead, [](char c) { return c == '"' || c == '\'' || c == '>'; });
    if (at == ahead.size()) {
      previous = ahead.back();
      Advance(ahead.size());
      continue;
    }
    const char c = ahead[at];
    if (at > 0) previous = ahead[at - 1];
    Advance(at + 1);
    if (c == '>') return previous == '/';
    quote = c;
  }
  return false;
}

bool QuestionElements::Next(std::string& element, long& line, Status& status) {
  element.clear();
  element_ = nullptr;
  oversized_ = false;
  // Counts open question elements, so a nested one does not end the outer one early; an empty
  // question element leaves it at 0 and is complete at once.
  int depth = 0;
  for (;;) {
    std::string_view ahead = bytes_.Ahead();
    if (!started_) {
      // The first byte beyond blanks opens markup, or this is no XML.
      const std::size_t first = ahead.find_first_not_of(" \t\r\n");
      if (first == std::string_view::npos) {
        Advance(ahead.size());
        if (ahead.empty()) return false;
        continue;
      }
      started_ = true;
      notXml_ = ahead[first] != '<';
      if (notXml_) return false;
    }
    const std::size_t text = std::min(ahead.find('<'), ahead.size());
    Advance(text);
    if (text == ahead.size()) {
      // No < in these bytes: go on while there are any. At the end, a question still open is
      // handed out as CutOff, and the next call returns false.
      if (!ahead.empty()) continue;
      if (element_ == nullptr) return false;
      element_ = nullptr;
      status = Status::CutOff;
      return true;
    }
    // Taken before the tag is read, as its attributes may run over several lines.
    const long at = bytes_.line();
    Advance(1);  // '<'
    if (Take("!--")) {
      SkipPast("-->");
      continue;
    }
    if (Take("![CDATA[")) {
      SkipPast("]]>");
      continue;
    }
    if (Take("?")) {
      SkipPast("?>");
      continue;
    }
    if (Take("!")) {
      SkipDeclaration();
      continue;
    }
    const bool closing = Take("/");
    const std::string name = ReadName();
    const bool question = name == "question";
    if (question && !closing && element_ == nullptr) {
      // The < and the name were read while element_ was still null, so they are written here by
      // hand; the attributes follow through SkipTagRest.
      element = "<question";
      element_ = &element;
      line = at;
    }
    const bool empty = SkipTagRest();
    if (element_ == nullptr) continue;
    if (question) {
      if (closing) {
        --depth;
      } else if (!empty) {
        ++depth;
      }
      if (depth == 0) {
        element_ = nullptr;
        status = oversized_ ? Status::Oversized : Status::Whole;
        return true;
      }
    } else if (name == "file" && !closing && !empty && SkipTo("</file", false)) {
      // The content of a <file> (an embedded image) is left out.
      Advance(6);
      // The start of the closing tag is already in the element; this keeps the rest of it, so the
      // element stays well formed with an empty file.
      SkipTagRest();
    }
  }
}

}  // namespace morva::exchange

namespace morva::exchange {
namespace {

struct StringWriter final : pugi::xml_writer {
  explicit StringWriter(std::string& out) : out(out) {}
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
  std::string& out;
};

// The text of an element: its character data and CDATA sections together
// (a text holding "]]>" is written as two sections), and HTML written into
// it unescaped as it stands in the file.
std::string TextOf(pugi::xml_node node) {
  std::string text;
  StringWriter writer(text);
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      // Raw format adds no indentation or line breaks, which would otherwise become part of the
      // text.
      child.print(writer, "", pugi::format_raw);
    }
  }
  return text;
}

TextFormat FormatOf(pugi::xml_node node) {
  // An absent format attribute reads as an empty string, so it counts as HTML.
  return std::string_view(node.attribute("format").value()) == "plain_text" ? TextFormat::Plain : TextFormat::Html;
}

SourceText AnswerText(pugi::xml_node answer) {
  const pugi::xml_node text = answer.child("text");
  return {TextOf(text ? text : answer), FormatOf(answer)};
}

// An answer's fraction: 100 right, 0 wrong, anything else a weight.
enum class Fraction : unsigned char { Right, Wrong, Weight };

// The whole trimmed value must be a number, so "50%" is a weight, as is 33.333; an empty or absent
// fraction is wrong. The tolerance lets 100.0000001 count as right.
Fraction FractionOf(pugi::xml_node answer) {
  const std::string_view text = Trimmed(answer.attribute("fraction").value());
  if (text.empty()) return Fraction::Wrong;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return Fraction::Weight;
  if (std::fabs(value - 100) < 1e-6) return Fraction::Right;
  if (std::fabs(value) < 1e-9) return Fraction::Wrong;
  return Fraction::Weight;
}

std::string Quoted(std::string_view s) { return std::string("\"").append(ShownName(s, 20)).append("\""); }

std::string TypeReason(std::string_view type) {
  struct Known {
    std::string_view type, reason;
  };
  static constexpr Known kKnown[] = {
      {"shortanswer", "a short-answer question"},
      {"essay", "an essay question"},
      {"numerical", "a numerical question"},
      {"matching", "a matching question"},
      {"description", "a description, not a question"},
      {"cloze", "an embedded-answers (cloze) question"},
      {"calculated", "a calculated question"},
      {"calculatedsimple", "a calculated question"},
      {"calculatedmulti", "a calculated question"},
  };
  if (type.empty()) return "a question without a type";
  for (const Known& k : kKnown) {
    if (k.type == type) return std::string(k.reason);
  }
  return "a question of type " + Quoted(type);
}

void ReadTrueFalse(pugi::xml_node question, SourceQuestion& q) {
  int rights = 0;
  std::string right;
  for (pugi::xml_node answer : question.children("answer")) {
    // Answers with other fractions, weights among them, are passed over here, not refused.
    if (FractionOf(answer) != Fraction::Right) continue;
    ++rights;
    const SourceText text = AnswerText(answer);
    right = ToPlainText(text.text, text.format).text;
  }
  if (rights != 1) {
    q.skipReason = rights == 0 ? "no answer with fraction 100" : std::to_string(rights) + " answers with fraction 100";
    return;
  }
  for (char& c : right) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (right != "true" && right != "false") {
    q.skipReason = "a true/false question whose right answer is " + Quoted(right) + ", not true or false";
    return;
  }
  q.bank = BankKind::TrueFalse;
  q.answer = right == "true" ? 'T' : 'F';
}

void ReadMultipleChoice(pugi::xml_node question, SourceQuestion& q) {
  const pugi::xml_node single = question.child("single");
  const std::string_view singleText = Trimmed(single.child_value());
  // An absent single element passes; a present but empty one does not.
  if (single && singleText != "true" && singleText != "1") {
    q.skipReason = "a multiple-answer question (single is not true)";
    return;
  }
  std::size_t count = 0;
  std::size_t rights = 0;
  for (pugi::xml_node answer : question.children("answer")) {
    switch (FractionOf(answer)) {
      case Fraction::Weight:
        q.skipReason =
            "a question with weighted answers (fraction " + Quoted(answer.attribute("fraction").value()) + ")";
        return;
      case Fraction::Right:
        ++rights;
        // count is still the answer's position from 0, so the third one gives 'c'. The cap at 'z'
        // keeps the cast in range; a list that long is refused below.
        q.answer = static_cast<std::uint8_t>('a' + std::min<std::size_t>(count, 25));
        break;
      case Fraction::Wrong: break;
    }
    // Counting goes on past kMostChoices so that the reason can give the real number, while
    // storage stops there.
    if (count++ < kMostChoices) q.choices.push_back(AnswerText(answer));
  }
  if (rights != 1) {
    q.skipReason = rights == 0 ? "no answer with fraction 100" : std::to_string(rights) + " answers with fraction 100";
  } else if (count < kFewestChoices || count > kMostChoices) {
    q.skipReason = std::to_string(count) + " answers; a bank question has 3 to 5";
  } else {
    q.bank = BankKind::MultipleChoice;
    return;
  }
  q.choices.clear();
}

}  // namespace

std::optional<SourceQuestion> ReadXmlQuestion(std::string_view element, long line) {
  SourceQuestion q;
  q.line = line;
  pugi::xml_document document;
  // parse_ws_pcdata_single keeps blank text when it is an element's only child, while blanks
  // between tags are dropped.
  const pugi::xml_parse_result parsed = document.load_buffer(
      element.data(), element.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!parsed) {
    q.skipReason = std::string("not well-formed XML (") + parsed.description() + ")";
    return q;
  }
  const pugi::xml_node question = document.child("question");
  const std::string_view type = question.attribute("type").value();
  // Checked only after parsing, so a category that is not well formed is reported as skipped.
  if (type == "category") return std::nullopt;
  q.name = TextOf(question.child("name").child("text"));
  const pugi::xml_node text = question.child("questiontext");
  q.text = {TextOf(text.child("text")), FormatOf(text)};
  if (type == "truefalse") {
    ReadTrueFalse(question, q);
  } else if (type == "multichoice") {
    ReadMultipleChoice(question, q);
  } else {
    q.skipReason = TypeReason(type);
  }
  return q;
}

bool MoodleXmlReader::Next(ImportedQuestion& question) {
  long line = 0;
  QuestionElements::Status status{};
  while (elements_.Next(element_, line, status)) {
    SourceQuestion found;
    found.line = line;
    if (status == QuestionElements::Status::CutOff) {
      found.skipReason = "the file ends inside this question";
    } else if (status == QuestionElements::Status::Oversized) {
      found.skipReason = kOversizedQuestion;
    } else if (auto read = ReadXmlQuestion(element_, line)) {
      found = std::move(*read);
    } else {
      continue;
    }
    question = TakeQuestion(found, substitute_);
    return true;
  }
  return false;
}

// Next gives the same false for a normal end and for both failures; this tells them apart, and an
// empty string stands for the normal end.
std::string MoodleXmlReader::Error() const {
  if (elements_.failed()) return "the file could not be read to its end";
  if (elements_.notXml()) return "not an XML file";
  return "";
}

}  // namespace morva::exchange
