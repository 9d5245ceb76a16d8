// The commands beside the menus, as a teacher runs them from a shell: the
// banks exported and imported back into an empty folder, versions of a test
// on the printer, a printout turned into PDF, and command lines that are
// not understood.

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

// True/false questions are in tfquest.dat alone. Multiple-choice questions are in mcquest.dat,
// with their choices in mcchoice.001, .002 or .003 for questions of three, four or five choices.
constexpr const char* kBankFiles[] = {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"};

class CommandsTest : public E2eTest {
 protected:
  // Banks with text that every format must carry: the control characters
  // of GIFT, XML's own, accents and box drawing in CP437, blanks at the ends,
  // empty texts and choices (but no multiple-choice question without text,
  // which Aiken cannot hold).
  void WriteHostileBanks() {
    // The literal is split after \xe1 because the "e" that follows is a hex digit and would be
    // read as part of the escape.
    WriteFile("tfquest.dat", CrLf({"T Gr\x94\xe1" "e & caf\x82 {x} ~ = # : \\ <b> ]]>", "F ", "T  padded ",
                                   "F \xc9\xcd\xbb box \xb3 drawn"}));
    // Each line starts with the number of choices and the letter of the right one. The numbers
    // must fit the files below: two questions of three choices need six lines in mcchoice.001, and
    // one each of four and five need four and five lines in the others.
    WriteFile("mcquest.dat", CrLf({"3 b Which <gas>?", "4 a ]]> & ~=#{}:", "5 e  Five?", "3 c \x84hnlich"}));
    WriteFile("mcchoice.001", CrLf({"Oxygen", "Carbon dioxide", "", "a", " b ", "c"}));
    WriteFile("mcchoice.002", CrLf({"%50% looks weighted", "\\", "<", "&amp;"}));
    WriteFile("mcchoice.003", CrLf({"1", "2", "3", "4", "\xda\xc4\xbf"}));
  }
};

TEST_F(CommandsTest, BanksExportedAndImportedIntoAnEmptyFolderComeBackByteForByte) {
  WriteHostileBanks();
  // One format, the option that limits the export and the files that must come back. Aiken is run
  // for the multiple-choice bank alone, so tfquest.dat is not expected from it.
  struct Case {
    const char* format;
    std::vector<const char*> bank;  // empty: both
    std::vector<const char*> files;
  };
  const Case cases[] = {
      {"gift", {}, {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}},
      {"xml", {}, {"tfquest.dat", "mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}},
      {"aiken", {"--bank", "mc"}, {"mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string exported = std::string("bank.") + c.format;
    std::vector<std::string> arguments = {"export", c.format, "-o", exported};
    arguments.insert(arguments.end(), c.bank.begin(), c.bank.end());
    PlainRun out = RunWithoutTerminal(arguments);
    ASSERT_EQ(out.exitCode, 0) << out.err;
    // A folder for each format, so that the import finds no bank to add to and the files can be
    // compared whole.
    const std::filesystem::path empty = dir() / (std::string("empty-") + c.format);
    std::filesystem::create_directory(empty);
    // Runs inside the empty folder, while the exported file lies one level up.
    PlainRun in = RunWithoutTerminal({"import", c.format, "../" + exported}, empty);
    EXPECT_EQ(in.exitCode, 0) << in.err;
    for (const char* file : c.files) {
      // ReadFile is given names relative to the test's folder, so that folder and the slash after
      // it are cut from the path.
      EXPECT_EQ(ReadFile((empty / file).string().substr(dir().string().size() + 1)), ReadFile(file)) << file;
    }
  }
}

TEST_F(CommandsTest, ImportReportsWhatItSkippedAndDryRunWritesNothing) {
  WriteFile("quiz.gift",
            "// a comment\n"
            "::Sky::The sky is blue.{T}\n\n"
            "::Essay::Tell us about your summer.{}\n\n"
            "::Two::Which two are even?{~%50%2 ~%50%4 ~3}\n\n"
            "::Euro::What does this cost? \xe2\x82\xac 5 {=much ~little ~nothing}\n");
  PlainRun dry = RunWithoutTerminal({"import", "gift", "quiz.gift", "--dry-run"});
  EXPECT_EQ(dry.exitCode, 1);
  EXPECT_NE(dry.err.find("quiz.gift:4: skipped \"Essay\""), std::string::npos) << dry.err;
  EXPECT_NE(dry.err.find("dry run"), std::string::npos) << dry.err;
  for (const char* file : kBankFiles) EXPECT_FALSE(FileExists(file)) << file;

  PlainRun real = RunWithoutTerminal({"import", "gift", "quiz.gift"});
  EXPECT_EQ(real.exitCode, 1) << real.err;
  // Only Sky is taken. The others are an essay, a question with two half-right answers and one
  // with a euro sign, which CP437 does not have.
  EXPECT_EQ(ReadFile("tfquest.dat"), CrLf({"T The sky is blue."}));
  EXPECT_FALSE(FileExists("mcquest.dat")) << "no multiple-choice question was taken";

  PlainRun substituted = RunWithoutTerminal({"import", "gift", "quiz.gift", "--substitute"});
  EXPECT_EQ(substituted.exitCode, 1) << substituted.err;
  // With --substitute the euro sign becomes "?", so the text has its own question mark and then
  // the substitute. "3 a" says three choices with the first, "much", as the right one.
  EXPECT_EQ(ReadFile("mcquest.dat"), CrLf({"3 a What does this cost? ? 5"}));
  EXPECT_EQ(ReadFile("mcchoice.001"), CrLf({"much", "little", "nothing"}));

  PlainRun missing = RunWithoutTerminal({"import", "gift", "nothere.gift"});
  // Exit code 2 means that nothing could be imported, as against 1 for an import that left
  // questions out.
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("nothere.gift"), std::string::npos) << missing.err;
}

TEST_F(CommandsTest, VersionsGoToThePrinterEachOnASheetOfItsOwnWithOneKey) {
  // The first two questions take three lines each from mcchoice.001 and the third takes four from
  // mcchoice.002. No question has five choices, so mcchoice.003 is there but empty.
  WriteFile("mcquest.dat", CrLf({"3 a First?", "3 b Second?", "4 d Third?"}));
  WriteFile("mcchoice.001", CrLf({"1a", "1b", "1c", "2a", "2b", "2c"}));
  WriteFile("mcchoice.002", CrLf({"3a", "3b", "3c", "All of the above"}));
  WriteFile("mcchoice.003", "");
  PlainRun run = RunWithoutTerminal({"versions", "--bank", "mc", "--codes", "1-3", "--versions", "3", "--seed", "11",
                                     "--heading", "Science test", "--heading", "Name:"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string printed = PrinterBytes();
  // Form feeds stand between the sheets: four sheets, three of them versions, need three.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 3) << "three versions, then the key";
  EXPECT_TRUE(printed.starts_with("Science test\r\nName:\r\nVersion A\r\n \r\n1, ")) << printed;
  EXPECT_NE(printed.find("\fScience test\r\nName:\r\nVersion C\r\n"), std::string::npos);
  EXPECT_NE(printed.find("seed 11"), std::string::npos);
  // "All of the above" keeps its place in every version.
  for (std::size_t at = printed.find("All of the above"); at != std::string::npos;
       at = printed.find("All of the above", at + 1)) {
    // The two bytes before the choice are its letter and a comma. It was written as the fourth
    // choice, so it must be "d," however the others are shuffled.
    EXPECT_EQ(printed.substr(at - 2, 2), "d,");
  }
  EXPECT_FALSE(FileExists("answer.dat"));
  // The same seed prints the same versions again.
  PlainRun again = RunWithoutTerminal({"versions", "--bank", "mc", "--codes", "1-3", "--versions", "3", "--seed", "11",
                                       "--heading", "Science test", "--heading", "Name:"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // The printer file is appended to, so a second run with the same seed leaves the same text
  // twice.
  EXPECT_EQ(PrinterBytes(), printed + printed);

  // Question 2 exists, but 7 and 9 do not. The whole run is refused and both are named, rather
  // than printing the one that could be found.
  PlainRun outside = RunWithoutTerminal({"versions", "--bank", "mc", "--codes", "2 7 9"});
  EXPECT_EQ(outside.exitCode, 2);
  EXPECT_NE(outside.err.find("7, 9"), std::string::npos) << outside.err;
  EXPECT_EQ(PrinterBytes(), printed + printed) << "nothing printed";
}

TEST_F(CommandsTest, APrintoutBecomesAPdfWithItsTextInside) {
  WriteFile("lpt1.txt", "   MORVA -- Questions listing \r\n" + std::string(32, '-') + "\r\n  \r\n"
                        "1, Caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97   Ans:T\r\n  \r\n\f2, Next page   Ans:F\r\n");
  PlainRun run = RunWithoutTerminal({"pdf", "-o", "tests.pdf", "lpt1.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(FileExists("tests.pdf"));
  const std::string text = dir() / "tests.txt";
  // Needs the pdftotext program. With -layout it keeps the spacing of the page, so the three
  // blanks before "Ans:" can be searched for.
  ASSERT_EQ(std::system(("pdftotext -layout " + (dir() / "tests.pdf").string() + " " + text).c_str()), 0);
  const std::string extracted = ReadFile("tests.txt");
  EXPECT_NE(extracted.find("1, Café ╔═╗   Ans:T"), std::string::npos) << extracted;
  EXPECT_NE(extracted.find("\f"), std::string::npos) << "the form feed started a page";
  EXPECT_NE(extracted.find("2, Next page   Ans:F"), std::string::npos) << extracted;
}

// The PDF maker as the printer of the menus: the PDF is there, whole, when
// the program has ended.
TEST_F(CommandsTest, ThePdfMakerAsThePrinterGivesThePdfWhenTheProgramEnds) {
  WriteFile("tfquest.dat", CrLf({"T The sun is a star.", "F The moon is a planet."}));
  LaunchOptions options;
  // A printer that starts with "|" is a command fed with the printout. No input file is named, so
  // pdf has to take the text from the pipe.
  options.printer = {PrinterSetting::Path, std::string("|") + MORVA_BINARY + " pdf -o " + (dir() / "tests.pdf").string()};
  Session& s = Start(options);
  ASSERT_TRUE(ReachMainMenu(s));
  // "2" opens the true/false menu and "4" prints its listing.
  s.Type("24");
  ASSERT_TRUE(s.WaitForText("MORVABANK - TRUE & FALSE"));
  ASSERT_TRUE(LeaveToTheShell(s));
  // Looked for at once, without waiting, so the file has to be there by the time the program has
  // returned to the shell.
  ASSERT_TRUE(FileExists("tests.pdf")) << "complete when the program ended";
  ASSERT_EQ(std::system(("pdftotext -layout " + (dir() / "tests.pdf").string() + " " + (dir() / "tests.txt").string())
                            .c_str()),
            0);
  const std::string extracted = ReadFile("tests.txt");
  EXPECT_NE(extracted.find("MORVA -- Questions listing"), std::string::npos) << extracted;
  EXPECT_NE(extracted.find("2, The moon is a planet.   Ans:F"), std::string::npos) << extracted;
}

TEST_F(CommandsTest, ACommandLineNotUnderstoodGetsTheUsageAndExitCodeTwo) {
  // An unknown option, an unknown command, an unknown format, an import without a file, versions
  // without a bank, and pdf with nothing after it. The first entry spells out its type so that the
  // type of the whole list can be deduced.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--frobnicate"}, {"frobnicate"}, {"export", "csv"}, {"import", "gift"},
        {"versions", "--codes", "1"}, {"pdf"}}) {
    PlainRun run = RunWithoutTerminal(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.front();
    EXPECT_NE(run.err.find("Usage: morva"), std::string::npos) << run.err;
    // The usage goes to the error output only, so a script that captures the normal output does
    // not take it for a result.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace morva::e2e
