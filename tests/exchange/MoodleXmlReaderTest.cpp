/*
 * Checks what the importer makes of Moodle XML held in strings. Small functions build the XML of a
 * question, Quiz wraps it into a file, and a parameterized test reads each row of a table with
 * ReadAll and compares the result, in the form Described gives, with the expected questions or
 * reasons. Separate tests cover lines and names, a file that is no XML, and a question moved
 * across a block boundary byte by byte. The builders insert their arguments without escaping them,
 * so a row decides itself how its text is encoded.
 */
#include <gtest/gtest.h>

#include "exchange/ExchangeTesting.h"

namespace morva::exchange {
namespace {

using testing::Described;
using testing::ReadAll;

std::string Quiz(const std::string& questions) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n" + questions + "</quiz>\n";
}

// The right answer is the one given the fraction 100: ("100", "0") makes a true question, ("0",
// "100") a false one. The text goes in as it is, so that rows can pass tags, references or CDATA
// sections; plain text must come with its < and & already escaped.
std::string TrueFalse(const std::string& text, const std::string& trueFraction, const std::string& falseFraction,
                      const std::string& format = "moodle_auto_format") {
  return "<question type=\"truefalse\"><name><text>tf</text></name>"
         "<questiontext format=\"" + format + "\"><text>" + text + "</text></questiontext>"
         "<answer fraction=\"" + trueFraction + "\" format=\"moodle_auto_format\"><text>true</text>"
         "<feedback format=\"html\"><text>Right</text></feedback></answer>"
         "<answer fraction=\"" + falseFraction + "\" format=\"moodle_auto_format\"><text>false</text></answer>"
         "</question>\n";
}

// The text is decoded twice, first as XML and then as HTML: "&amp;lt;b&amp;gt;" becomes
// "&lt;b&gt;" and then "<b>". A row that wants a tag to act as HTML escapes it once, or puts it in
// CDATA.
std::string Answer(const std::string& fraction, const std::string& text) {
  return "<answer fraction=\"" + fraction + "\" format=\"html\"><text>" + text + "</text></answer>";
}

// The question text sits in a CDATA section, so HTML can be written plainly but "]]>" would end it
// early. The answers are put in as they are and should come from Answer. The line breaks matter
// too: with answers on a single line the question takes twelve lines.
std::string MultipleChoice(const std::string& text, const std::string& answers, const std::string& single = "true") {
  return "<question type=\"multichoice\">\n<name>\n<text>mc</text>\n</name>\n"
         "<questiontext format=\"html\">\n<text><![CDATA[" + text + "]]></text>\n</questiontext>\n"
         "<single>" + single + "</single>\n<shuffleanswers>true</shuffleanswers>\n"
         "<answernumbering>ABCD</answernumbering>\n" + answers + "\n</question>\n";
}

// The second answer is the right one, hence the "3 b" in the rows that use it alone. The row for
// six answers appends three more wrong ones.
const std::string kThree = Answer("0", "a") + Answer("100", "b") + Answer("0", "c");

// The other test file has a struct of this name with other fields; the unnamed namespaces keep the
// two apart when both are linked into one program.
struct Construct {
  const char* what;
  std::string file;
  std::vector<std::string> questions;
};

void PrintTo(const Construct& c, std::ostream* os) { *os << c.what; }

class XmlConstructs : public ::testing::TestWithParam<Construct> {};

TEST_P(XmlConstructs, GiveTheirQuestionsOrTheirReasons) {
  const Construct& c = GetParam();
  std::vector<std::string> got;
  // A question that cannot be taken comes back as an entry with its reason, so refusals are
  // compared in the same way as questions.
  for (const ImportedQuestion& q : ReadAll(Format::MoodleXml, c.file)) got.push_back(Described(q));
  EXPECT_EQ(got, c.questions) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, XmlConstructs, ::testing::Values(
    Construct{"true", Quiz(TrueFalse("The sun is a star.", "100", "0")), {"T The sun is a star."}},
    Construct{"false", Quiz(TrueFalse("Ice is hot.", "0.0000000", "100.0000000")), {"F Ice is hot."}},
    Construct{"HTML written into the XML unescaped", Quiz(TrueFalse("<p>Ice &amp; <b>snow</b></p>", "100", "0")),
              {"T Ice & snow"}},
    Construct{"multiple choice in HTML", Quiz(MultipleChoice("<p>Pick <b>b</b>:</p>", kThree)),
              {"3 b Pick b: | a | b | c"}},
    Construct{"answers in HTML",
              Quiz(MultipleChoice("Q", Answer("0", "&lt;p&gt;x &amp;amp; y&lt;/p&gt;") +
                                           Answer("0", "&amp;lt;b&amp;gt;") + Answer("100", "<![CDATA[<i>z</i>]]>"))),
              {"3 c Q | x & y | <b> | z"}},
    Construct{"]]> split across two CDATA sections",
              Quiz(TrueFalse("<![CDATA[a]]]]><![CDATA[>b]]>", "100", "0", "plain_text")), {"T a]]>b"}},
    Construct{"references in plain text",
              Quiz(TrueFalse("&lt;b&gt; &#233; &#x263A; &amp;amp;", "100", "0", "plain_text")),
              {"T <b> \x82 \x01 &amp;"}},
    Construct{"plain text on several lines",
              Quiz(TrueFalse("\n   two\n   lines  of text\n  ", "100", "0", "plain_text")),
              {"T two lines  of text"}},
    Construct{"an image and its file left out",
              Quiz("<question type=\"truefalse\"><questiontext format=\"html\"><text><![CDATA[<p>See "
                   "<img src=\"@@PLUGINFILE@@/a.png\"></p>]]></text><file name=\"a.png\" encoding=\"base64\">"
                   "iVBORw0KGgo</question>AAAA</file></questiontext>"
                   "<answer fraction=\"100\"><text>true</text></answer></question>"),
              {"T See [an image left out]"}},
    Construct{"categories, comments, declarations passed over",
              Quiz("<!-- <question type=\"truefalse\"> -->\n<?pi <question> ?>\n"
                   "<question type=\"category\"><category><text>$course$/top</text></category></question>\n" +
                   TrueFalse("x<!-- </question> -->y", "100", "0")),
              {"T xy"}},
    Construct{"entities of a DOCTYPE are not expanded",
              "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n<!ENTITY x \"EVIL\">\n<!ENTITY f SYSTEM "
              "\"file:///etc/hostname\">\n]>\n<quiz>" + TrueFalse("&x;&f;", "100", "0", "plain_text") + "</quiz>",
              {"T &x;&f;"}},
    Construct{"several right answers", Quiz(MultipleChoice("Q", kThree, "false")),
              {"skipped: a multiple-answer question (single is not true)"}},
    Construct{"weighted", Quiz(MultipleChoice("Q", Answer("50", "a") + Answer("50", "b") + Answer("-100", "c"))),
              {"skipped: a question with weighted answers (fraction \"50\")"}},
    Construct{"no right answer", Quiz(MultipleChoice("Q", Answer("0", "a") + Answer("0", "b") + Answer("0", "c"))),
              {"skipped: no answer with fraction 100"}},
    Construct{"two right answers",
              Quiz(MultipleChoice("Q", Answer("100", "a") + Answer("100", "b") + Answer("0", "c"))),
              {"skipped: 2 answers with fraction 100"}},
    Construct{"two answers", Quiz(MultipleChoice("Q", Answer("100", "a") + Answer("0", "b"))),
              {"skipped: 2 answers; a bank question has 3 to 5"}},
    Construct{"six answers",
              Quiz(MultipleChoice("Q", kThree + Answer("0", "d") + Answer("0", "e") + Answer("0", "f"))),
              {"skipped: 6 answers; a bank question has 3 to 5"}},
    Construct{"true/false with other answers",
              Quiz("<question type=\"truefalse\"><answer fraction=\"100\"><text>yes</text></answer></question>"),
              {"skipped: a true/false question whose right answer is \"yes\", not true or false"}},
    Construct{"other types", Quiz("<question type=\"shortanswer\"/><question type=\"essay\"></question>"
                                  "<question type=\"ddwtos\"/><question/>"),
              {"skipped: a short-answer question", "skipped: an essay question",
               "skipped: a question of type \"ddwtos\"", "skipped: a question without a type"}},
    Construct{"not well-formed", Quiz("<question type=\"truefalse\"><name><text>x</name></question>"),
              {"skipped: not well-formed XML (Start-end tags mismatch)"}},
    Construct{"cut off", "<quiz>" + TrueFalse("x", "100", "0") + "<question type=\"truefalse\"><name>",
              {"T x", "skipped: the file ends inside this question"}},
    Construct{"a character the banks cannot hold", Quiz(TrueFalse("5 \u20ac", "100", "0")),
              {"skipped: U+20AC '\u20ac' at character 3 of the question text cannot be stored in a bank "
               "(code page 437)"}}));

TEST(MoodleXmlReader, GivesEachQuestionItsLineAndName) {
  // The last question has a line break inside its opening tag, and its name has one in the text;
  // the tag must still be recognized and the name come out on one line.
  const auto all = ReadAll(Format::MoodleXml,
                           Quiz(TrueFalse("a", "100", "0") + "\n" + MultipleChoice("b", kThree) + "<question\n"
                                "type=\"essay\"><name><text> Long\n answer </text></name></question>"));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].line, 3);
  EXPECT_EQ(all[0].name, "tf");
  EXPECT_EQ(all[1].line, 5);
  EXPECT_EQ(all[1].name, "mc");
  EXPECT_EQ(all[2].line, 17);
  EXPECT_EQ(all[2].name, "Long answer");
}

TEST(MoodleXmlReader, SaysWhenAFileIsNoXml) {
  // GIFT text read in the wrong format, the likely mix-up of a user. The stream is declared before
  // the source and so outlives it.
  std::istringstream in("::Q::x{T}\n");
  auto source = OpenSource(Format::MoodleXml, in, false);
  ImportedQuestion q;
  // Unlike a malformed question, which gives a skipped entry, a file that is no XML gives no
  // question at all; the reason is then in Error.
  EXPECT_FALSE(source->Next(q));
  EXPECT_EQ(source->Error(), "not an XML file");
}

}  // namespace
}  // namespace morva::exchange

namespace morva::exchange {
namespace {

// The reader takes the file in blocks of 64 KiB: every construct reads the
// same wherever a block ends in it.
TEST(MoodleXmlReader, ReadsTheSameWhereverABlockEnds) {
  // Puts the constructs that a cut could split into one line: a comment with a > in it, a
  // processing instruction, "]]>" spread over two CDATA sections, a reference, file data and an
  // attribute in single quotes. The text adds up to x]]>y <img src="a">& before the HTML is read.
  const std::string question =
      "<question type=\"truefalse\"><!-- a > comment --><?pi ?>"
      "<questiontext format=\"html\"><text><![CDATA[x]]]]><![CDATA[>y <img src=\"a\">]]>&amp;</text>"
      "<file name=\"a.png\" encoding=\"base64\">iVBORw0KGgo</file></questiontext>"
      "<answer fraction='100' format=\"plain_text\"><text>false</text></answer></question>";
  constexpr std::size_t kBlock = 64 << 10;
  const std::string head = "<quiz>\n";
  for (std::size_t at = 0; at <= question.size(); ++at) {
    // The head and the spaces take kBlock - at bytes, so the byte of the question at index `at` is
    // the first of the second block. At question.size() the cut falls just before </quiz>. The
    // question is far shorter than a block, so the unsigned subtraction cannot wrap.
    const std::string file = head + std::string(kBlock - head.size() - at, ' ') + question + "</quiz>";
    const auto all = testing::ReadAll(Format::MoodleXml, file);
    // Ends the test at the first offset that fails, and the message gives that offset.
    ASSERT_EQ(all.size(), 1u) << at;
    ASSERT_EQ(testing::Described(all[0]), "F x]]>y & [an image left out]") << at;
    ASSERT_EQ(all[0].line, 2) << at;
  }
}

}  // namespace
}  // namespace morva::exchange
