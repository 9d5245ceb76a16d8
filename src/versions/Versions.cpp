#include "versions/Versions.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <span>

#include "text/Cp437.h"
#include "text/Utf8.h"
#include "versions/ChoiceOrder.h"
#include "versions/CodeList.h"
#include "versions/VersionRandom.h"

namespace morva {
namespace {

// The reasons a run prints nothing, one a line.
class Problems {
 public:
  explicit Problems(std::ostream& err) : err_(err) {}
  void Say(const std::string& text) {
    err_ << "morva versions: " << text << '\n';
    ++count_;
  }
  void Note(const std::string& text) { err_ << "morva versions: " << text << '\n'; }
  bool any() const { return count_ > 0; }

 private:
  std::ostream& err_;
  int count_ = 0;
};

std::string BankName(BankKind kind) {
  return kind == BankKind::TrueFalse ? "true/false bank" : "multiple-choice bank";
}

char VersionLetter(std::size_t version) { return static_cast<char>('A' + version); }

struct ShuffleMode {
  bool questions = false;
  bool choices = false;
};

bool ParseShuffle(const std::string& name, ShuffleMode& mode) {
  if (name == "both") mode = {true, true};
  else if (name == "questions") mode = {true, false};
  else if (name == "choices") mode = {false, true};
  else if (name == "none") mode = {false, false};
  else return false;
  return true;
}

// A heading line as typed (UTF-8) in the printer's character set; false,
// with the reason said, when it cannot be printed as typed.
bool HeadingLine(const std::string& typed, std::size_t number, std::string& line, Problems& problems) {
  const std::string which = "heading line " + std::to_string(number);
  line.clear();
  std::size_t pos = 0;
  while (pos < typed.size()) {
    const std::size_t start = pos;
    const char32_t cp = utf8::Next(typed, pos);
    if (cp == utf8::kInvalid) {
      problems.Say(which + " is not UTF-8 text");
      return false;
    }
    if (cp < 0x20 || cp == 0x7F) {
      problems.Say(which + " holds a control character");
      return false;
    }
    const int byte = cp437::FromUnicode(cp);
    const std::string shown = std::string("\"").append(typed, start, pos - start).append("\"");
    if (byte < 0) {
      problems.Say(which + ": the printer's character set (CP437) has no " + shown);
      return false;
    }
    // The glyphs of bytes below 32 would reach the printer as control codes.
    if (byte < 0x20 || byte == 0x7F) {
      problems.Say(which + ": " + shown + " would reach the printer as a control code");
      return false;
    }
    line.push_back(static_cast<char>(byte));
  }
  if (line.size() > kHeadingWidth) {
    problems.Say(which + " has " + std::to_string(line.size()) + " characters; a heading line holds at most " +
                 std::to_string(kHeadingWidth));
    return false;
  }
  return true;
}

// The listed questions, read in one pass from the first question of the
// bank to the last listed one; kept at their ranks in the set of codes.
struct Collected {
  CodeSet set;
  std::vector<Question> questions;
  long seen = 0;       // questions read
  bool atEnd = false;  // the whole bank was read: `seen` is its size
};

Collected Collect(const CodeList& list, BankReader& bank) {
  Collected c;
  if (!list.all) c.set = CodeSet(list.entries);
  Question question;
  while (list.all || c.seen < c.set.highest()) {
    if (!bank.Next(question)) {
      c.atEnd = true;
      break;
    }
    ++c.seen;
    if (list.all || c.set.Rank(c.seen) != CodeSet::kNone) {
      c.questions.push_back(std::move(question));
      question = Question{};
    }
  }
  if (list.all) c.set = c.seen > 0 ? CodeSet({{1, c.seen}}) : CodeSet();
  return c;
}

// The size of the bank, counting on from where the collection stopped.
long BankSize(Collected& c, BankReader& bank) {
  Question question;
  while (!c.atEnd) {
    if (bank.Next(question)) {
      ++c.seen;
    } else {
      c.atEnd = true;
    }
  }
  return c.seen;
}

// One question as a version prints it.
struct Item {
  long code = 0;
  const Question* question = nullptr;
  std::vector<std::size_t> order;  // order[i]: the bank's index of the i-th choice printed
  char answer = 0;                 // the key's letter in this version
};

// The answer's place among the choices as printed; a multiple-choice
// question whose answer is none of its choices keeps them in the bank's
// order, and the key shows the letter as stored.
Item MakeItem(long code, const Question& question, BankKind kind, bool shuffleChoices, VersionRandom& random) {
  // A stored letter that is no printable character (a damaged line) shows as "?".
  const bool printable = question.answer > ' ' && question.answer < 0x7F;
  Item item{code, &question, {}, printable ? static_cast<char>(question.answer) : '?'};
  item.order.resize(question.choices.size());
  std::iota(item.order.begin(), item.order.end(), std::size_t{0});
  if (kind != BankKind::MultipleChoice) return item;
  const unsigned letter = question.answer | 0x20u;  // lower case
  if (letter < 'a' || letter - 'a' >= question.choices.size()) return item;
  const std::size_t right = letter - 'a';
  if (shuffleChoices) item.order = ShuffledChoiceOrder(question.choices, random);
  const auto place = std::find(item.order.begin(), item.order.end(), right) - item.order.begin();
  item.answer = static_cast<char>('a' + place);
  return item;
}

// The versions drawn from one random source, version A first: in each
// version the questions (when they are picked or shuffled), then the
// choices of each of its questions in its order.
std::vector<std::vector<Item>> DrawVersions(const std::vector<long>& codes, const std::vector<const Question*>& questions,
                                            std::size_t versions, std::size_t pick, ShuffleMode mode, BankKind kind,
                                            VersionRandom& random) {
  std::vector<std::vector<Item>> drawn(versions);
  std::vector<std::size_t> chosen(codes.size());
  for (std::vector<Item>& version : drawn) {
    std::iota(chosen.begin(), chosen.end(), std::size_t{0});
    if (mode.questions || pick < codes.size()) random.ShuffleFront(std::span<std::size_t>(chosen), pick);
    // Picked but not shuffled: the picked questions in the order listed.
    if (!mode.questions) std::sort(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(pick));
    version.reserve(pick);
    for (std::size_t i = 0; i < pick; ++i) {
      const std::size_t q = chosen[i];
      version.push_back(MakeItem(codes[q], *questions[q], kind, mode.choices, random));
    }
  }
  return drawn;
}

// The sheets of the printout: every sheet after the first begins with a
// form feed.
class Sheets {
 public:
  explicit Sheets(LineSink& sink) : sink_(sink) {}
  void NewSheet() { feedNext_ = started_; }
  void Line(std::string_view text) {
    if (feedNext_) {
      std::string fed(1, kFormFeed);
      fed += text;
      sink_.Line(fed);
      feedNext_ = false;
    } else {
      sink_.Line(text);
    }
    started_ = true;
  }

 private:
  LineSink& sink_;
  bool started_ = false;
  bool feedNext_ = false;
};

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void PrintVersion(Sheets& sheets, const std::vector<std::string>& headings, std::size_t v, const std::vector<Item>& items) {
  sheets.NewSheet();
  for (const std::string& heading : headings) sheets.Line(heading);
  sheets.Line(std::string("Version ") + VersionLetter(v));
  std::string line;
  for (std::size_t n = 0; n < items.size(); ++n) {
    const Item& item = items[n];
    sheets.Line(" ");
    line = std::to_string(n + 1) + ", " + item.question->text;
    sheets.Line(line);
    for (std::size_t i = 0; i < item.order.size(); ++i) {
      line.assign(1, static_cast<char>('a' + i));
      line += ',';
      line += item.question->choices[item.order[i]];
      sheets.Line(line);
    }
  }
}

std::string KeyTitle(std::size_t versions, std::uint64_t seed) {
  std::string title = "Answer key, ";
  if (versions == 1) {
    title += "version A";
  } else {
    title += std::string("versions A ") + (versions == 2 ? "and " : "to ") + VersionLetter(versions - 1);
  }
  return title + ", seed " + std::to_string(seed);
}

void PrintKey(Sheets& sheets, const std::vector<std::string>& headings, const std::vector<std::vector<Item>>& drawn,
              std::uint64_t seed) {
  std::size_t itemWidth = 4, codeWidth = 4;  // the widths of the titles
  for (const std::vector<Item>& items : drawn) {
    itemWidth = std::max(itemWidth, std::to_string(items.size()).size());
    for (const Item& item : items) codeWidth = std::max(codeWidth, std::to_string(item.code).size());
  }
  sheets.NewSheet();
  for (const std::string& heading : headings) sheets.Line(heading);
  sheets.Line(KeyTitle(drawn.size(), seed));
  const std::string titles = RightAligned("Item", itemWidth) + "  " + RightAligned("Code", codeWidth) + "  Answer";
  for (std::size_t v = 0; v < drawn.size(); ++v) {
    sheets.Line("");
    sheets.Line(std::string("Version ") + VersionLetter(v) + ", seed " + std::to_string(seed));
    sheets.Line(titles);
    for (std::size_t n = 0; n < drawn[v].size(); ++n) {
      const Item& item = drawn[v][n];
      sheets.Line(RightAligned(std::to_string(n + 1), itemWidth) + "  " +
                  RightAligned(std::to_string(item.code), codeWidth) + "  " + std::string(1, item.answer));
    }
  }
}

}  // namespace

int RunVersions(const VersionsOptions& options, BankReader& bank, LineSink& printer, std::ostream& err) {
  Problems problems(err);
  if (options.versions < 1 || options.versions > kMostVersions) {
    problems.Say("--versions takes 1 to " + std::to_string(kMostVersions) + " (lettered A to Z), not " +
                 std::to_string(options.versions));
  }
  if (options.pick && *options.pick < 1) {
    problems.Say("--pick takes 1 or more questions per version, not " + std::to_string(*options.pick));
  }
  ShuffleMode mode;
  if (!ParseShuffle(options.shuffle, mode)) {
    problems.Say("--shuffle takes both, questions, choices or none, not \"" + options.shuffle + "\"");
  }
  if (options.headings.size() > kMostHeadingLines) {
    problems.Say("at most " + std::to_string(kMostHeadingLines) + " heading lines, not " +
                 std::to_string(options.headings.size()));
  }
  std::vector<std::string> headings(options.headings.size());
  for (std::size_t i = 0; i < options.headings.size(); ++i) HeadingLine(options.headings[i], i + 1, headings[i], problems);
  CodeList list;
  std::string error;
  if (!ParseCodeList(options.codes, list, error)) problems.Say("--codes: " + error);
  if (problems.any()) return 2;

  const std::string bankName = BankName(options.bank);
  if (!bank.Open()) {
    problems.Say("there is no " + bankName + " here yet");
    return 1;
  }
  Collected collected = Collect(list, bank);
  if (!list.all && (collected.set.lowest() < 1 || collected.atEnd)) {
    const std::vector<CodeRange> outside = collected.set.Outside(BankSize(collected, bank));
    if (!outside.empty()) {
      if (collected.seen == 0) {
        problems.Say("the " + bankName + " has no questions yet");
      } else {
        problems.Say("not in the " + bankName + " of " + std::to_string(collected.seen) +
                     (collected.seen == 1 ? " question: " : " questions: ") + DescribeCodes(outside));
      }
    }
  }
  if (list.all && collected.seen == 0) problems.Say("the " + bankName + " has no questions yet");
  bank.Close();
  if (problems.any()) return 2;

  std::vector<long> repeated;
  const std::vector<long> codes = DistinctCodes(list, collected.set, repeated);
  const std::size_t pick = options.pick ? static_cast<std::size_t>(*options.pick) : codes.size();
  if (pick > codes.size()) {
    problems.Say("--pick " + std::to_string(pick) + " is more than the " + std::to_string(codes.size()) +
                 (codes.size() == 1 ? " question listed" : " questions listed"));
    return 2;
  }
  if (!repeated.empty()) problems.Note("listed more than once, used once in each version: " + DescribeCodes(repeated));

  std::vector<const Question*> questions;
  questions.reserve(codes.size());
  for (long code : codes) questions.push_back(&collected.questions[collected.set.Rank(code)]);
  const std::uint64_t seed = options.seed ? *options.seed : ChooseSeed();
  VersionRandom random(seed);
  const auto drawn = DrawVersions(codes, questions, static_cast<std::size_t>(options.versions), pick, mode,
                                  options.bank, random);

  Sheets sheets(printer);
  for (std::size_t v = 0; v < drawn.size(); ++v) PrintVersion(sheets, headings, v, drawn[v]);
  PrintKey(sheets, headings, drawn, seed);
  return 0;
}

}  // namespace morva
