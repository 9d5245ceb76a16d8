/*
 * Checks what the importer makes of GIFT text held in strings. A table pairs pieces of text with
 * the questions they must give, one line per question as Described writes it, or with the reason a
 * question was skipped; one parameterized test reads a row with ReadAll and compares. Described
 * shows neither the line nor the name of a question, so separate tests check those, and a last one
 * moves two questions across a 64 KiB boundary byte by byte. The tests share nothing but constants
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include "exchange/ExchangeTesting.h"

namespace morva::exchange {
namespace {

using testing::Described;
using testing::ReadAll;

// The expected strings are complete and in file order: a file with two questions needs two of
// them, and a question that is refused still needs its "skipped: " line. Comments and category
// lines give no string.
struct Construct {
  const char* what;
  std::string file;
  std::vector<std::string> questions;  // as Described gives them
  // With true, a character the code page lacks becomes ? and the question is kept with a note, so
  // "Prix en €, œuf" gives "Prix en ?, ?uf"; with false the question is skipped.
  bool substitute = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Construct. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Construct& c, std::ostream* os) { *os << c.what; }

class GiftConstructs : public ::testing::TestWithParam<Construct> {};

TEST_P(GiftConstructs, GiveTheirQuestionsOrTheirReasons) {
  const Construct& c = GetParam();
  std::vector<std::string> got;
  for (const ImportedQuestion& q : ReadAll(Format::Gift, c.file, c.substitute)) got.push_back(Described(q));
  // Comparing whole vectors also catches a question too many, one missing, or two in the wrong
  // order.
  EXPECT_EQ(got, c.questions) << c.what;
}

// The longest question text a bank holds. The rows below add one character to it, y or €, and
// expect a refusal at 255 characters, even where the € would have become a single ?.
const std::string k254(254, 'x');

// No name generator is given, so the tests are numbered by their place here and a row put in the
// middle renumbers those after it. Taken text is expected in code page 437, where é is the byte
// 0x82, while reasons quote the character in UTF-8. The letter is the place of the right answer:
// {~dog =cat ~cow} gives "3 b", three choices with the second one right.
INSTANTIATE_TEST_SUITE_P(Table, GiftConstructs, ::testing::Values(
    // true/false
    Construct{"T", "::Q1::[plain]The sun is a star.{T}", {"T The sun is a star."}},
    Construct{"FALSE with feedback", "Water boils at 50 C.{FALSE#No: at 100.#Yes}", {"F Water boils at 50 C."}},
    Construct{"lower case", "Ice is cold {true}", {"T Ice is cold"}},
    // multiple choice
    Construct{"the block on lines of its own",
              "::MC 7::[plain]Which gas do plants take in?{\n\t~Oxygen\n\t=Carbon dioxide\n\t~Nitrogen\n}",
              {"3 b Which gas do plants take in? | Oxygen | Carbon dioxide | Nitrogen"}},
    Construct{"feedback dropped", "Capital of France? {=Paris#Yes ~Rome#No ~Oslo ~Bern}",
              {"4 a Capital of France? | Paris | Rome | Oslo | Bern"}},
    Construct{"missing word", "The {~dog =cat ~cow} sat on the mat.",
              {"3 b The _____ sat on the mat. | dog | cat | cow"}},
    Construct{"text before the first mark is a wrong answer", "Pick {x ~y =z}", {"3 c Pick | x | y | z"}},
    Construct{"an empty choice", "Q {=a ~ ~c}", {"3 a Q | a |  | c"}},
    Construct{"five choices", "Q {~1 ~2 ~3 ~4 =5}", {"5 e Q | 1 | 2 | 3 | 4 | 5"}},
    Construct{"a text on several lines", "::Q::[plain]First line\n   second line{\n=a\n~b\n~c\n}",
              {"3 a First line second line | a | b | c"}},
    // escapes and formats
    Construct{"escapes", "[plain]1 \\= 1\\: \\{yes\\} a\\~b \\#1 C:\\\\dir{=\\=x ~\\~y ~z\\#}",
              {"3 a 1 = 1: {yes} a~b #1 C:\\dir | =x | ~y | z#"}},
    Construct{"\\n is a line break", "[plain]one\\ntwo{T}", {"T one two"}},
    Construct{"other backslashes stay", "[plain]a\\b{T}", {"T a\\b"}},
    Construct{"plain keeps markup", "[plain]<b>bold</b> &amp;{T}", {"T <b>bold</b> &amp;"}},
    Construct{"html", "[html]<p>H<sub>2</sub>O is <b>water</b> &amp;   ice<br>ok</p>{T}", {"T H2O is water & ice ok"}},
    Construct{"moodle format by default", "2 &lt; 3 &eacute; <i>x</i> a<b{T}", {"T 2 < 3 \x82 x a<b"}},
    Construct{"an image left out", "[html]Look <img src=\"a.png\" alt=\"<x>\"> here{T}",
              {"T Look here [an image left out]"}},
    Construct{"script content dropped", "[html]a<script>alert(1)</script>b{T}", {"T ab"}},
    // typing rules
    Construct{"folded", "[plain]It\u2019s \u201cfine\u201d \u2013 really\u2026{T}", {"T It's \"fine\" - really..."}},
    Construct{"composed", "[plain]Cafe\u0301 \u2192 tea{T}", {"T Caf\x82 -> tea"}},
    Construct{"refused", "Prix en \u20ac{T}",
              {"skipped: U+20AC '\u20ac' at character 9 of the question text cannot be stored in a bank "
               "(code page 437)"}},
    Construct{"substituted", "Prix en \u20ac, \u0153uf{T}",
              {"T Prix en ?, ?uf [? for 2 characters of the question text, the first U+20AC '\u20ac' at character 9]"},
              true},
    Construct{"malformed UTF-8", "caf\xE9{T}",
              {"skipped: a byte that is not UTF-8 (0xE9) at character 4 of the question text cannot be stored in a "
               "bank (code page 437)"}},
    Construct{"254 characters", k254 + "{T}", {"T " + k254}},
    Construct{"255 characters", k254 + "y{T}",
              {"skipped: the question text has 255 characters; a bank question holds at most 254"}},
    Construct{"substitution does not shorten", k254 + "\u20ac{T}",
              {"skipped: the question text has 255 characters; a bank question holds at most 254"}, true},
    Construct{"a long choice", "Q{=" + std::string(256, 'c') + " ~b ~c}",
              {"skipped: choice a has 256 characters; a bank choice holds at most 255"}},
    // other types
    Construct{"essay", "Write about it.{}", {"skipped: an essay question (an empty answer block)"}},
    Construct{"numerical", "2+2? {#4:0.1}", {"skipped: a numerical question"}},
    Construct{"short answer", "Capital? {=Paris =paris}", {"skipped: a short-answer question"}},
    Construct{"matching", "Match {=a -> 1 =b -> 2 =c -> 3}", {"skipped: a matching question"}},
    Construct{"weighted", "Which? {~%50%a ~%50%b ~%-100%c}", {"skipped: a question with weighted answers (%50%)"}},
    Construct{"no right answer", "Which? {~a ~b ~c}",
              {"skipped: no answer marked right with = (a multiple-answer question)"}},
    Construct{"two right answers", "Which? {=a =b ~c}",
              {"skipped: 2 answers marked right with =; a bank question has one"}},
    Construct{"two answers", "Which? {=a ~b}", {"skipped: 2 answers; a bank question has 3 to 5"}},
    Construct{"six answers", "Which? {=a ~b ~c ~d ~e ~f}", {"skipped: 6 answers; a bank question has 3 to 5"}},
    Construct{"description", "Just some text.", {"skipped: no answer block: a description, not a question"}},
    Construct{"unclosed block", "Which? {=a ~b ~c", {"skipped: an answer block without its closing }"}},
    Construct{"unclosed name", "::Name only {T}", {"skipped: a name without its closing ::"}},
    // the file around the questions
    Construct{"comments and categories",
              "// a comment\n$CATEGORY: $course$/Physics\n\n// before\n::A:: a{T}\n  // inside\n\n\n::B:: b{F}\n",
              {"T a", "F b"}},
    Construct{"byte-order mark and CR LF", "\xEF\xBB\xBF::A::x{T}\r\n\r\n::B::y{F}\r\n", {"T x", "F y"}},
    Construct{"without a blank line between them two questions are one", "a{T}\nb{F}", {"T a_____ b{F}"}}));

TEST(GiftReader, GivesEachQuestionItsLineAndName) {
  const auto all = ReadAll(Format::Gift,
                           "// header\n\n::First::one{T}\n\ntwo{\n=a\n~b\n}\n\n\n::Th\\:ird::three{F}\n");
  // An assertion that ends the test, as the lines below index the vector.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].line, 3);
  EXPECT_EQ(all[0].name, "First");
  EXPECT_EQ(all[1].line, 5);
  EXPECT_EQ(all[1].name, "");
  // With only two answers this question is refused, yet it keeps its place in the result and its
  // line, so a report can point to it.
  EXPECT_FALSE(all[1].taken);
  EXPECT_EQ(all[2].line, 11);
  EXPECT_EQ(all[2].name, "Th:ird");
}

TEST(GiftReader, ShowsNoControlCharacterOfANameInTheReport) {
  // The literal is split before b because a hex escape takes in as many hex digits as follow:
  // \xAEb would be one escape. The escape character and U+202E, which reverses the direction of
  // text, each become U+FFFD, while the printable "[31m" stays.
  const auto all = ReadAll(Format::Gift, "::a\x1b[31m\xE2\x80\xAE" "b::x{}");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].name, "a\uFFFD[31m\uFFFDb");
}

}  // namespace
}  // namespace morva::exchange

namespace morva::exchange {
namespace {

TEST(GiftReader, ReadsTheSameWhereverABlockEnds) {
  const std::string question = "::A::x{\r\n=a\r\n~b\r\n~c\r\n}\r\n\r\n::B::y{F}\r\n";
  constexpr std::size_t kBlock = 64 << 10;
  for (std::size_t at = 0; at <= question.size(); ++at) {
    // The comment line is 2 + (kBlock - 4 - at) + 2 = kBlock - at bytes long, so the byte of the
    // question text at index `at` is the first one past the boundary. At 0 the questions start
    // there; at question.size() the file ends there.
    const std::string file = "//" + std::string(kBlock - 4 - at, '-') + "\r\n" + question;
    const auto all = testing::ReadAll(Format::Gift, file);
    ASSERT_EQ(all.size(), 2u) << at;
    ASSERT_EQ(testing::Described(all[0]), "3 a x | a | b | c") << at;
    ASSERT_EQ(all[1].line, 8) << at;
  }
}

}  // namespace
}  // namespace morva::exchange
