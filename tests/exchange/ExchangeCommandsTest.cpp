/*
 * Runs the export and import commands on banks held in memory and compares their exit code, output
 * and messages word for word. Export tests read MemoryBank objects and catch the output in a
 * string; import tests feed text, or a real file, and look at what reached the two MemoryAppender
 * objects. The three exit codes separate a run that took everything, one that skipped something,
 * and one that could not do its work.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "exchange/ExchangeCommands.h"
#include "exchange/ExchangeTesting.h"

namespace morva::exchange {
namespace {

using testing::Choice;
using testing::MemoryAppender;
using testing::MemoryBank;
using testing::TrueFalse;

// The second text carries what exporters must treat with care: blanks at both ends, a code page
// 437 byte (\x82 is é), GIFT's own signs and XML's.
MemoryBank TrueFalseBank() {
  return MemoryBank({TrueFalse('T', "Ice is cold."), TrueFalse('F', " Caf\x82 {1+1=2} #1: ~ \\ <&> ")});
}

// Holds an empty choice, box-drawing bytes, "]]>", a control byte that code page 437 shows as ☺,
// and a choice that looks like a GIFT weight.
MemoryBank ChoiceBank() {
  return MemoryBank({Choice('b', "Which gas?", {"Oxygen", "Carbon dioxide", ""}),
                     Choice('a', "\xC9\xCD\xBB ]]>", {"\x01", "%50% off", "c", "d"})});
}

// All that one export leaves behind, kept together so that a test can check each part.
struct Exported {
  int code;
  std::string out;
  std::string errors;
};

// The banks come by value, so every export reads its own copies and leaves the caller's untouched.
Exported Export(Format format, std::optional<BankKind> bank, MemoryBank trueFalse, MemoryBank choice) {
  std::ostringstream out, errors;
  const int code = RunExport(format, bank, out, trueFalse, choice, errors);
  return {code, out.str(), errors.str()};
}

TEST(Export, WritesGift) {
  const Exported e = Export(Format::Gift, std::nullopt, TrueFalseBank(), ChoiceBank());
  EXPECT_EQ(e.code, kAllTaken);
  // GIFT signs in the text get a backslash, while < & > stay as they are. Blanks at the ends
  // become U+2007, which keeps them from being trimmed like ordinary spaces. "=" marks the right
  // choice and "~" the others, and each name is the bank's prefix with the question's place in it.
  EXPECT_EQ(e.out,
            "::TF 1::[plain]Ice is cold.{TRUE}\n\n"
            "::TF 2::[plain]\u2007Café \\{1+1\\=2\\} \\#1\\: \\~ \\\\ <&>\u2007{FALSE}\n\n"
            "::MC 1::[plain]Which gas?{\n\t~Oxygen\n\t=Carbon dioxide\n\t~\n}\n\n"
            "::MC 2::[plain]╔═╗ ]]>{\n\t=☺\n\t~%50% off\n\t~c\n\t~d\n}\n\n");
  // Worth a message but not a failure: the choice is exported unchanged and the exit code is still
  // kAllTaken.
  EXPECT_EQ(e.errors, "morva: MC 2: choice b begins like a GIFT answer weight, and GIFT readers take it for one\n");
}

TEST(Export, WritesMoodleXml) {
  const Exported e = Export(Format::MoodleXml, std::nullopt, TrueFalseBank(), ChoiceBank());
  EXPECT_EQ(e.code, kAllTaken);
  // Here < > & are escaped instead of GIFT's signs. The control byte must go out as ☺, since XML
  // 1.0 does not allow U+0001 itself. Shuffling is off, so the choices keep the bank's order.
  EXPECT_EQ(e.out,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
            "  <question type=\"truefalse\">\n"
            "    <name><text>TF 1</text></name>\n"
            "    <questiontext format=\"plain_text\"><text>Ice is cold.</text></questiontext>\n"
            "    <answer fraction=\"100\" format=\"plain_text\"><text>true</text></answer>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>false</text></answer>\n"
            "  </question>\n"
            "  <question type=\"truefalse\">\n"
            "    <name><text>TF 2</text></name>\n"
            "    <questiontext format=\"plain_text\"><text>\u2007Café {1+1=2} #1: ~ \\ &lt;&amp;&gt;\u2007</text>"
            "</questiontext>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>true</text></answer>\n"
            "    <answer fraction=\"100\" format=\"plain_text\"><text>false</text></answer>\n"
            "  </question>\n"
            "  <question type=\"multichoice\">\n"
            "    <name><text>MC 1</text></name>\n"
            "    <questiontext format=\"plain_text\"><text>Which gas?</text></questiontext>\n"
            "    <single>true</single>\n"
            "    <shuffleanswers>false</shuffleanswers>\n"
            "    <answernumbering>abc</answernumbering>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>Oxygen</text></answer>\n"
            "    <answer fraction=\"100\" format=\"plain_text\"><text>Carbon dioxide</text></answer>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text></text></answer>\n"
            "  </question>\n"
            "  <question type=\"multichoice\">\n"
            "    <name><text>MC 2</text></name>\n"
            "    <questiontext format=\"plain_text\"><text>╔═╗ ]]&gt;</text></questiontext>\n"
            "    <single>true</single>\n"
            "    <shuffleanswers>false</shuffleanswers>\n"
            "    <answernumbering>abc</answernumbering>\n"
            "    <answer fraction=\"100\" format=\"plain_text\"><text>☺</text></answer>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>%50% off</text></answer>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>c</text></answer>\n"
            "    <answer fraction=\"0\" format=\"plain_text\"><text>d</text></answer>\n"
            "  </question>\n"
            "</quiz>\n");
  // "%50%" means nothing special in XML, so the message of the GIFT export does not appear.
  EXPECT_EQ(e.errors, "");
}

TEST(Export, WritesAikenAndCountsTheTrueFalseQuestionsLeftOut) {
  // The empty text in the middle shows that numbering follows the bank: the message says MC 2, and
  // the question after it is still exported.
  MemoryBank choices({Choice('b', "Which gas?", {"Oxygen", "Carbon dioxide", ""}), Choice('a', "", {"x", "y", "z"}),
                      Choice('c', "Last", {"1", "2", "3", "4", "5"})});
  const Exported e = Export(Format::Aiken, std::nullopt, TrueFalseBank(), choices);
  // Leaving questions out does not change the exit code of an export; the messages alone tell of
  // it.
  EXPECT_EQ(e.code, kAllTaken);
  EXPECT_EQ(e.out,
            "Which gas?\nA) Oxygen\nB) Carbon dioxide\nC)\nANSWER: B\n\n"
            "Last\nA) 1\nB) 2\nC) 3\nD) 4\nE) 5\nANSWER: C\n\n");
  // The question left out is named on its own line, while the true/false questions are summed up
  // in one count.
  EXPECT_EQ(e.errors,
            "morva: MC 2 left out: Aiken cannot hold a question without text\n"
            "morva: 2 true/false questions left out: Aiken holds multiple-choice questions only\n");
}

// Asked for by itself, the true/false bank leaves Aiken nothing to write, so the command refuses.
// With no bank named, as in the test before, the same questions are merely counted as left out.
TEST(Export, RefusesAikenForTheTrueFalseBankAlone) {
  const Exported e = Export(Format::Aiken, BankKind::TrueFalse, TrueFalseBank(), ChoiceBank());
  EXPECT_EQ(e.code, kCannotRun);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.errors, "morva: Aiken holds multiple-choice questions only\n");
}

// A bank asked for that is missing, or no bank at all, is nothing to export.
TEST(Export, NamesABankThatIsMissing) {
  Exported e = Export(Format::Gift, BankKind::TrueFalse, MemoryBank(), ChoiceBank());
  EXPECT_EQ(e.code, kCannotRun);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.errors, "morva: no true/false bank in this directory\n");
  e = Export(Format::MoodleXml, std::nullopt, MemoryBank(), MemoryBank());
  EXPECT_EQ(e.code, kCannotRun);
  // The XML frame is written even with no bank found, so the output is still a well-formed, empty
  // quiz. The exit code and the message carry the failure.
  EXPECT_EQ(e.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n</quiz>\n");
  EXPECT_EQ(e.errors, "morva: no bank in this directory\n");
  e = Export(Format::Gift, std::nullopt, MemoryBank(), ChoiceBank());
  EXPECT_EQ(e.code, kAllTaken) << "one bank of the two is enough";
  // The errors are not empty here, because the GIFT weight message for MC 2 still comes. The test
  // therefore looks for the "no ... bank" wording alone.
  EXPECT_EQ(e.errors.find("no"), std::string::npos) << e.errors;
}

TEST(Export, LeavesOutAQuestionABankShouldNotHold) {
  // Answer "d" points past three choices, and two choices are fewer than a bank question may have.
  // Both questions are left out, each with its own reason.
  MemoryBank damaged({Choice('d', "three choices, answer d", {"a", "b", "c"}), Choice('a', "two", {"a", "b"})});
  const Exported e = Export(Format::Gift, BankKind::MultipleChoice, MemoryBank(), damaged);
  EXPECT_EQ(e.out, "");
  EXPECT_EQ(e.errors,
            "morva: MC 1 left out: its answer is not one of its choices\n"
            "morva: MC 2 left out: it has 2 choices\n");
}

TEST(Export, SaysWhenTheOutputCannotBeWritten) {
  // Opening /dev/full works, and on Linux each write to it fails for lack of space. An export this
  // small fits in the stream's buffer, so the failure shows when the buffer is flushed.
  std::ofstream full("/dev/full");
  std::ostringstream errors;
  MemoryBank trueFalse = TrueFalseBank(), choice = ChoiceBank();
  EXPECT_EQ(RunExport(Format::Gift, std::nullopt, full, trueFalse, choice, errors), kCannotRun);
  // The GIFT weight message comes first, so the comparison starts at the last "morva:".
  EXPECT_EQ(errors.str().substr(errors.str().rfind("morva:")), "morva: the export could not be written\n");
}

// The exit code, the report and what reached each bank. Both lists stay empty when nothing was
// written.
struct Imported {
  int code;
  std::string report;
  std::vector<Question> trueFalse, choice;
};

// "q.txt" is just the name that the report puts before its lines; the text itself comes from the
// string.
Imported Import(Format format, const std::string& file, bool dryRun = false, bool substitute = false) {
  std::istringstream in(file);
  MemoryAppender trueFalse, choice;
  std::ostringstream report;
  const int code = RunImport(format, in, "q.txt", dryRun, substitute, trueFalse, choice, report);
  return {code, report.str(), trueFalse.appended, choice.appended};
}

const std::string kMixed =
    "::A::Ice is cold.{T}\n\n"
    "::B::Capital?{=Paris =paris}\n\n"
    "Which gas?{~Oxygen =Carbon dioxide ~Nitrogen}\n\n"
    "[html]See <img src=\"x.png\">{F}\n\n"
    "Costs \u20ac5{T}\n";

TEST(Import, AppendsWhatItTakesAndReportsTheRest) {
  const Imported i = Import(Format::Gift, kMixed);
  EXPECT_EQ(i.code, kSomeSkipped);
  EXPECT_EQ(i.report,
            "q.txt:3: skipped \"B\": a short-answer question\n"
            "q.txt:7: taken: an image left out\n"
            "q.txt:9: skipped: U+20AC '\u20ac' at character 7 of the question text cannot be stored in a bank "
            "(code page 437)\n"
            "q.txt: 2 questions taken into the true/false bank, 1 into the multiple-choice bank, 2 skipped\n"
            "q.txt: --substitute takes the 1 question skipped for characters the banks cannot hold, with ? in place "
            "of each\n");
  EXPECT_EQ(i.trueFalse, (std::vector<Question>{TrueFalse('T', "Ice is cold."), TrueFalse('F', "See")}));
  EXPECT_EQ(i.choice, (std::vector<Question>{Choice('b', "Which gas?", {"Oxygen", "Carbon dioxide", "Nitrogen"})}));
}

TEST(Import, SubstitutesWhenAsked) {
  // The euro question now goes in, so the totals become 3, 1 and 1. The short-answer question is
  // still skipped, which keeps the exit code at kSomeSkipped.
  const Imported i = Import(Format::Gift, kMixed, false, true);
  EXPECT_EQ(i.code, kSomeSkipped);
  EXPECT_NE(i.report.find("q.txt:9: taken: ? for U+20AC '\u20ac' at character 7 of the question text\n"),
            std::string::npos);
  EXPECT_NE(i.report.find("3 questions taken into the true/false bank, 1 into the multiple-choice bank, 1 skipped\n"),
            std::string::npos);
  ASSERT_EQ(i.trueFalse.size(), 3u);
  EXPECT_EQ(i.trueFalse[2], TrueFalse('T', "Costs ?5"));
}

// The whole file is still read and judged, so the exit code and the numbers are those of a real
// run, while both appenders stay empty.
TEST(Import, DryRunWritesNothing) {
  const Imported i = Import(Format::Gift, kMixed, true);
  EXPECT_EQ(i.code, kSomeSkipped);
  EXPECT_TRUE(i.trueFalse.empty());
  EXPECT_TRUE(i.choice.empty());
  EXPECT_NE(i.report.find("q.txt: dry run, nothing written: 2 questions would be taken into the true/false bank, 1 "
                          "into the multiple-choice bank, 2 skipped\n"),
            std::string::npos);
}

TEST(Import, AllTakenIsExitZero) {
  // The answer letter is a capital in Aiken and a small letter in the bank question.
  const Imported i = Import(Format::Aiken, "Q\nA) a\nB) b\nC) c\nANSWER: C\n");
  EXPECT_EQ(i.code, kAllTaken);
  EXPECT_EQ(i.report,
            "q.txt: 0 questions taken into the true/false bank, 1 into the multiple-choice bank, 0 skipped\n");
  EXPECT_EQ(i.choice, (std::vector<Question>{Choice('c', "Q", {"a", "b", "c"})}));
}

TEST(Import, AFileThatIsNoXmlWritesNothing) {
  // GIFT text handed to the XML reader. The report is a single line without totals, because no
  // question was read.
  const Imported i = Import(Format::MoodleXml, kMixed);
  EXPECT_EQ(i.code, kCannotRun);
  EXPECT_EQ(i.report, "q.txt: not an XML file\n");
}

TEST(Import, AFileThatCannotBeReadWritesNothing) {
  MemoryAppender trueFalse, choice;
  std::ostringstream report;
  // This form of RunImport takes a path and opens the file itself, so the system's reason ends up
  // in the report.
  EXPECT_EQ(RunImport(Format::Gift, "/nonexistent/q.gift", false, false, trueFalse, choice, report), kCannotRun);
  EXPECT_EQ(report.str(), "/nonexistent/q.gift: cannot be read (No such file or directory)\n");
  report.str("");
  // On Linux a directory can be opened for reading and fails later, at the read, so it has a
  // message of its own.
  EXPECT_EQ(RunImport(Format::Gift, "/", false, false, trueFalse, choice, report), kCannotRun);
  EXPECT_EQ(report.str(), "/: cannot be read (it is a directory)\n");
  // Root may read a file whatever its permission bits say, so this case can't be set up when the
  // tests run as root.
  if (::geteuid() != 0) {
    // The process number keeps test runs at the same time from using each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("morva-unreadable-" + std::to_string(::getpid()));
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // permissions are taken away.
    std::ofstream(path) << kMixed;
    std::filesystem::permissions(path, std::filesystem::perms::none);
    report.str("");
    EXPECT_EQ(RunImport(Format::Gift, path, false, false, trueFalse, choice, report), kCannotRun);
    EXPECT_EQ(report.str(), path.string() + ": cannot be read (Permission denied)\n");
    std::filesystem::remove(path);
  }
  // The same two appenders served every call above, so one check covers them all.
  EXPECT_TRUE(trueFalse.appended.empty());
  EXPECT_TRUE(choice.appended.empty());
}

TEST(Import, ReadsAFileByItsPath) {
  const auto path = std::filesystem::temp_directory_path() / ("morva-import-" + std::to_string(::getpid()) + ".xml");
  // Only the answer worth 100 is given, and it says "false"; that is enough to make the question
  // an F.
  std::ofstream(path) << "<quiz><question type=\"truefalse\"><questiontext format=\"plain_text\"><text>x</text>"
                         "</questiontext><answer fraction=\"100\"><text>false</text></answer></question></quiz>";
  MemoryAppender trueFalse, choice;
  std::ostringstream report;
  EXPECT_EQ(RunImport(Format::MoodleXml, path, false, false, trueFalse, choice, report), kAllTaken);
  EXPECT_EQ(trueFalse.appended, (std::vector<Question>{TrueFalse('F', "x")}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace morva::exchange
