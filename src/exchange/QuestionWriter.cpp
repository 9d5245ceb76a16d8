/*
 * Turns bank questions into the text of a GIFT, Moodle XML or Aiken file. MakeWriter picks one of
 * three writers that share the helpers at the top: Unwritable refuses a question first, Shown then
 * converts its texts, and the writer escapes them where its format asks for it. Each writer builds
 * a question in its own buffer and sends it to the stream in one piece, so a refused question
 * leaves nothing in the file. The stream is held by reference and must outlive the writer.
 */
#include "exchange/QuestionWriter.h"

#include "exchange/GiftReader.h"
#include "text/StoredText.h"

namespace morva::exchange {
namespace {

constexpr std::string_view kFigureSpace = "\u2007";

// The two ends are measured first and only they are replaced; blanks inside the text stay
// ordinary. "  ab " becomes two figure spaces, "ab" and one figure space. A text of blanks only
// becomes as many figure spaces, and an empty one stays empty.
std::string Shown(std::string_view stored) {
  const std::string text = text::StoredTextAsUtf8(stored);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) out += kFigureSpace;
    return out;
  }
  const std::size_t last = text.find_last_not_of(' ');
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < first; ++i) out += kFigureSpace;
  out.append(text, first, last + 1 - first);
  for (std::size_t i = last + 1; i < text.size(); ++i) out += kFigureSpace;
  return out;
}

char Lower(std::uint8_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }
bool IsTrue(const Question& q) { return Lower(q.answer) == 't'; }
// The index of the right choice, 'c' or 'C' giving 2. It means something only for a
// multiple-choice question that Unwritable has let through.
std::size_t Right(const Question& q) { return static_cast<std::size_t>(Lower(q.answer) - 'a'); }

// Why a question read from a bank is none any format can hold; empty when it is one.
std::string Unwritable(BankKind bank, const Question& q) {
  if (bank == BankKind::TrueFalse) {
    return Lower(q.answer) == 't' || Lower(q.answer) == 'f' ? "" : "its answer is neither T nor F";
  }
  // The count is checked before the answer, so a question wrong in both is reported for its count.
  if (q.choices.size() < kFewestChoices || q.choices.size() > kMostChoices) {
    return "it has " + std::to_string(q.choices.size()) + " choices";
  }
  const char letter = Lower(q.answer);
  // With four choices 'd' gives index 3 and passes, while 'e' gives 4 and is refused.
  if (letter < 'a' || Right(q) >= q.choices.size()) return "its answer is not one of its choices";
  return "";
}

std::string Name(BankKind bank, long code) {
  return (bank == BankKind::TrueFalse ? "TF " : "MC ") + std::to_string(code);
}

class GiftWriter final : public QuestionWriter {
 public:
  explicit GiftWriter(std::ostream& out) : out_(out) {}

  Result Write(BankKind bank, long code, const Question& q) override {
    if (std::string why = Unwritable(bank, q); !why.empty()) return {false, why};
    Result result;
    s_.clear();
    s_ += "::" + Name(bank, code) + "::[plain]";
    Escape(Shown(q.text));
    if (bank == BankKind::TrueFalse) {
      s_ += IsTrue(q) ? "{TRUE}\n\n" : "{FALSE}\n\n";
    } else {
      s_ += "{\n";
      for (std::size_t i = 0; i < q.choices.size(); ++i) {
        const std::string choice = Shown(q.choices[i]);
        const bool right = i == Right(q);
        // The note does not stop the writing: the question goes out with written still true. Only
        // the first such wrong choice is named.
        if (!right && StartsWithGiftWeight(choice) && result.note.empty()) {
          result.note = std::string("choice ") + static_cast<char>('a' + i) +
                        " begins like a GIFT answer weight, and GIFT readers take it for one";
        }
        s_ += right ? "\t=" : "\t~";
        Escape(choice);
        s_ += '\n';
      }
      s_ += "}\n\n";
    }
    out_ << s_;
    return result;
  }

 private:
  // Without the backslash a '{' in a question would open the answer block, and a '=' or '~' in a
  // choice would start another choice.
  void Escape(std::string_view text) {
    for (char c : text) {
      if (c == '\\' || c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':') s_ += '\\';
      s_ += c;
    }
  }

  std::ostream& out_;
  std::string s_;
};

class MoodleXmlWriter final : public QuestionWriter {
 public:
  explicit MoodleXmlWriter(std::ostream& out) : out_(out) {}

  void Begin() override { out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"; }
  void End() override { out_ << "</quiz>\n"; }

  Result Write(BankKind bank, long code, const Question& q) override {
    if (std::string why = Unwritable(bank, q); !why.empty()) return {false, why};
    s_.clear();
    s_ += bank == BankKind::TrueFalse ? "  <question type=\"truefalse\">\n" : "  <question type=\"multichoice\">\n";
    s_ += "    <name><text>" + Name(bank, code) + "</text></name>\n";
    s_ += "    <questiontext format=\"plain_text\"><text>";
    Escape(Shown(q.text));
    s_ += "</text></questiontext>\n";
    // Both answers are written, "true" first, and exactly one of them gets the full fraction.
    if (bank == BankKind::TrueFalse) {
      Answer(IsTrue(q), "true");
      Answer(!IsTrue(q), "false");
    } else {
      s_ += "    <single>true</single>\n";
      s_ += "    <shuffleanswers>false</shuffleanswers>\n";
      s_ += "    <answernumbering>abc</answernumbering>\n";
      for (std::size_t i = 0; i < q.choices.size(); ++i) Answer(i == Right(q), Shown(q.choices[i]));
    }
    s_ += "  </question>\n";
    out_ << s_;
    return {};
  }

 private:
  // Takes text already passed through Shown and escapes it here, so callers must not escape it
  // themselves.
  void Answer(bool right, std::string_view text) {
    s_ += right ? "    <answer fraction=\"100\" format=\"plain_text\"><text>"
                : "    <answer fraction=\"0\" format=\"plain_text\"><text>";
    Escape(text);
    s_ += "</text></answer>\n";
  }

  // Escaped rather than in CDATA: the same for every text, "]]>" included.
  void Escape(std::string_view text) {
    for (char c : text) {
      switch (c) {
        case '&': s_ += "&amp;"; break;
        case '<': s_ += "&lt;"; break;
        case '>': s_ += "&gt;"; break;
        default: s_ += c;
      }
    }
  }

  std::ostream& out_;
  std::string s_;
};

class AikenWriter final : public QuestionWriter {
 public:
  explicit AikenWriter(std::ostream& out) : out_(out) {}

  Result Write(BankKind bank, long, const Question& q) override {
    // Tested before Unwritable, so a true/false question gets this reason even when its answer is
    // bad too.
    if (bank == BankKind::TrueFalse) return {false, "Aiken holds multiple-choice questions only"};
    if (std::string why = Unwritable(bank, q); !why.empty()) return {false, why};
    if (q.text.empty()) return {false, "Aiken cannot hold a question without text"};
    s_ = Shown(q.text);
    s_ += '\n';
    for (std::size_t i = 0; i < q.choices.size(); ++i) {
      s_ += static_cast<char>('A' + i);
      s_ += ')';
      // An empty choice is written as "B)" alone, with no blank after the bracket.
      if (!q.choices[i].empty()) s_ += ' ' + Shown(q.choices[i]);
      s_ += '\n';
    }
    s_ += "ANSWER: ";
    s_ += static_cast<char>('A' + Right(q));
    s_ += "\n\n";
    out_ << s_;
    return {};
  }

 private:
  std::ostream& out_;
  std::string s_;
};

}  // namespace

std::unique_ptr<QuestionWriter> MakeWriter(Format format, std::ostream& out) {
  switch (format) {
    case Format::Gift: return std::make_unique<GiftWriter>(out);
    case Format::MoodleXml: return std::make_unique<MoodleXmlWriter>(out);
    // Aiken leaves the switch for the return below it, which gives the function a result on every
    // path.
    case Format::Aiken: break;
  }
  return std::make_unique<AikenWriter>(out);
}

}  // namespace morva::exchange
