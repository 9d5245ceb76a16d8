#include "bank/MultipleChoiceBank.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "multiplechoice/MultipleChoiceListing.h"
#include "multiplechoice/MultipleChoiceTestGenerator.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

// n lines "<prefix>1" to "<prefix>n", each ended by CR LF.
std::string Lines(const std::string& prefix, int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += prefix + std::to_string(i) + "\r\n";
  return out;
}

struct BankFiles {
  std::string quest, c1, c2, c3;
};

class MultipleChoiceBankTest : public ConsoleTest {
 protected:
  MultipleChoiceBankTest() {
    StartAsFromABankMenu();
  }

  static void WriteBank(const BankFiles& files) {
    WriteFile("mcquest.dat", files.quest);
    WriteFile("mcchoice.001", files.c1);
    WriteFile("mcchoice.002", files.c2);
    WriteFile("mcchoice.003", files.c3);
  }
  static void ExpectBank(const BankFiles& files, const std::string& context) {
    EXPECT_EQ(ReadFile("mcquest.dat"), files.quest) << context;
    EXPECT_EQ(ReadFile("mcchoice.001"), files.c1) << context;
    EXPECT_EQ(ReadFile("mcchoice.002"), files.c2) << context;
    EXPECT_EQ(ReadFile("mcchoice.003"), files.c3) << context;
  }

  // The append open as the entry makes it on "N", and nothing else.
  RunResult OpenForAppend() {
    return Run([](Console&) {
      MultipleChoiceBank bank;
      ASSERT_TRUE(bank.OpenForAppend());
      bank.CloseAll();
    });
  }

  // One question appended as the entry stages and saves it.
  RunResult Append(int count, std::uint8_t answer, const std::string& text, const std::string& choicePrefix) {
    return Run([&](Console&) {
      MultipleChoiceBank bank;
      ASSERT_TRUE(bank.OpenForAppend());
      bank.StartQuestion();
      bank.StageCount(count);
      bank.StageAnswer(answer);
      bank.StageText(text);
      for (int i = 1; i <= count; ++i) bank.StageChoice(choicePrefix + std::to_string(i));
      bank.Commit();
      bank.CloseAll();
    });
  }

  // The printed test line and choices of question `code`, through the test
  // generator (code and test number 1 typed, then "Q" and no key).
  std::string PrintedQuestion(int code) {
    terminal_.Type(std::to_string(code) + " 1\rqx");
    const std::size_t before = printer_.bytes().size();
    EXPECT_EQ(Run([](Console& c) { MultipleChoiceTestGenerator(c); }).kind, RunResult::Returned) << ScreenDump();
    return printer_.bytes().substr(before);
  }
};

// --- the journal: what a commit cut short leaves behind is rolled back ---

struct JournalCase {
  const char* name;
  BankFiles before;
  std::string journal;
  BankFiles after;
};

void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }

class JournalRecovery : public MultipleChoiceBankTest, public ::testing::WithParamInterface<JournalCase> {};

// Whoever takes the lock next (here the append open of an entry) puts the
// files the journal names back to their sizes, and nothing else.
TEST_P(JournalRecovery, PutsBackExactlyWhatTheJournalRecords) {
  const JournalCase& c = GetParam();
  WriteBank(c.before);
  WriteFile("morva.jnl", c.journal);
  ASSERT_EQ(OpenForAppend().kind, RunResult::Returned) << ScreenDump();
  ExpectBank(c.after, c.name);
  EXPECT_FALSE(FileExists("morva.jnl")) << c.name;
}

const std::string kLong(100000, 'q');
const std::string kBuried = "3 a Q1\r\n\x1a" + Lines("3 b hidden", 20);  // the mark is far from the end

INSTANTIATE_TEST_SUITE_P(Commits, JournalRecovery, ::testing::Values(
    JournalCase{"choice lines written, the question line not",
                {"3 a Q1\r\n", Lines("a", 3) + Lines("n", 3), "", ""},
                "MORVA journal\r\nmcchoice.001 12\r\nmcquest.dat 8\r\nend\r\n",
                {"3 a Q1\r\n", Lines("a", 3), "", ""}},
    JournalCase{"both written in part",
                {"3 a Q1\r\n4 b Q", Lines("a", 3), Lines("b", 4) + "n1\r\nn", ""},
                "MORVA journal\r\nmcchoice.002 16\r\nmcquest.dat 8\r\nend\r\n",
                {"3 a Q1\r\n", Lines("a", 3), Lines("b", 4), ""}},
    JournalCase{"a journal cut short came before any write",
                {"3 a Q1\r\n", Lines("a", 3) + Lines("x", 3), "", ""},
                "MORVA journal\r\nmcchoice.001 12\r\nmcq",
                {"3 a Q1\r\n", Lines("a", 3) + Lines("x", 3), "", ""}},
    JournalCase{"an emptied journal: the commit was complete",
                {"3 a Q1\r\n", Lines("a", 3), "", ""}, "",
                {"3 a Q1\r\n", Lines("a", 3), "", ""}},
    JournalCase{"only bank files are cut",
                {"3 a Q1\r\n", Lines("a", 3), "", ""},
                "MORVA journal\r\nmorva.lck 0\r\n../mcquest.dat 0\r\nmcchoice.001 x\r\nend\r\n",
                {"3 a Q1\r\n", Lines("a", 3), "", ""}},
    JournalCase{"without a journal, lines no question claims are a person's and stay",
                {"3 a Q1\r\n4 b Q2\r\n", Lines("a", 3) + "added by hand\r\n", Lines("b", 8), ""}, "",
                {"3 a Q1\r\n4 b Q2\r\n", Lines("a", 3) + "added by hand\r\n", Lines("b", 8), ""}},
    JournalCase{"questions behind a buried end mark keep their choices",
                {kBuried, Lines("a", 63), "", ""}, "",
                {kBuried, Lines("a", 63), "", ""}},
    JournalCase{"100,000-character lines",
                {"3 a " + kLong + "\r\n", kLong + "\r\n" + Lines("a", 2) + Lines("n", 3), "", ""},
                "MORVA journal\r\nmcchoice.001 100010\r\nend\r\n",
                {"3 a " + kLong + "\r\n", kLong + "\r\n" + Lines("a", 2), "", ""}}));

TEST_F(MultipleChoiceBankTest, AppendingKeepsEveryLineAPersonWrote) {
  // Question lines behind a mark more than 128 bytes before the end, and
  // choice lines added by hand: a commit adds to them and takes nothing.
  const BankFiles bank{kBuried, Lines("a", 63) + "by hand\r\n", Lines("b", 4), ""};
  WriteBank(bank);
  ASSERT_EQ(Append(3, 'c', "Q3", "n").kind, RunResult::Returned) << ScreenDump();
  ExpectBank({bank.quest + "3 c Q3\r\n", bank.c1 + Lines("n", 3), bank.c2, ""}, "appended");
}

TEST_F(MultipleChoiceBankTest, AfterARollBackAnAppendedQuestionGetsItsOwnChoices) {
  WriteBank({"3 a Q1\r\n4 b Q2", Lines("a", 3) + "x1\r\nx2\r\n", Lines("b", 4), ""});
  WriteFile("morva.jnl", "MORVA journal\r\nmcchoice.001 12\r\nmcquest.dat 14\r\nend\r\n");
  ASSERT_EQ(Append(3, 'C', "Q3", "n").kind, RunResult::Returned) << ScreenDump();
  ExpectBank({"3 a Q1\r\n4 b Q2\r\n3 c Q3\r\n", Lines("a", 3) + Lines("n", 3), Lines("b", 4), ""}, "appended");
  EXPECT_EQ(PrintedQuestion(3), "  \r\n1, Q3\r\na,n1\r\nb,n2\r\nc,n3\r\n");
  EXPECT_EQ(PrintedQuestion(2), "  \r\n1, Q2\r\na,b1\r\nb,b2\r\nc,b3\r\nd,b4\r\n");
}

// A commit cut short by a full disk, at each of its two writes: the files
// are put back as they were before the error ends the program.
TEST_F(MultipleChoiceBankTest, ACommitThatFailsLeavesTheBankAsItWas) {
  struct Case {
    const char* name;
    BankFiles bank;
    const char* limitedBy;  // the largest file: its write fails past the limit
  };
  const std::string longText(600, 't');
  const Case cases[] = {
      {"the question line fails", {"3 a " + longText + "\r\n", Lines("a", 3), "", ""}, "mcquest.dat"},
      {"the choice lines fail", {"3 a Q1\r\n", Lines(longText, 3), "", ""}, "mcchoice.001"},
  };
  for (const Case& c : cases) {
    WriteBank(c.bank);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = ReadFile(c.limitedBy).size() + 3;  // a few bytes of the write get through
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    RunResult r = Append(3, 'b', "New", "n");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_EQ(r.kind, RunResult::Ended) << c.name;
    EXPECT_EQ(r.exitCode, 101) << c.name;
    EXPECT_EQ(r.message, "Runtime error 101 at MultipleChoiceBank.Commit.") << c.name;
    ExpectBank(c.bank, c.name);
    EXPECT_FALSE(FileExists("morva.jnl")) << c.name;
  }
}

// A writer killed in the middle of its commit, beside another writer that
// has the bank open: the other's next question gets its own choices, and
// the dead one's half question is gone.
TEST_F(MultipleChoiceBankTest, AWriterDyingMidCommitBesideAnotherLeavesTheOthersQuestionsWhole) {
  // Choice lines longer than the journal, so that the limit below lets the
  // journal through and stops the choice lines.
  const std::string choices = Lines(std::string(100, 'a'), 3);
  WriteBank({"3 a Q1\r\n", choices, "", ""});
  MultipleChoiceBank other;
  ASSERT_EQ(Run([&](Console&) { ASSERT_TRUE(other.OpenForAppend()); }).kind, RunResult::Returned);

  pid_t child = ::fork();
  if (child == 0) {
    // Dies by SIGXFSZ a few bytes into its choice lines.
    struct rlimit limited = {ReadFile("mcchoice.001").size() + 4, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limited);
    ::signal(SIGXFSZ, SIG_DFL);
    MultipleChoiceBank dying;
    dying.StartQuestion();
    dying.StageCount(3);
    dying.StageAnswer('a');
    dying.StageText("Dying");
    for (const char* choice : {"dead choice 1", "dead choice 2", "dead choice 3"}) dying.StageChoice(choice);
    dying.Commit();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was to die mid-commit";
  EXPECT_EQ(ReadFile("mcchoice.001"), choices + "dead") << "what it left behind";
  EXPECT_TRUE(FileExists("morva.jnl"));

  ASSERT_EQ(Run([&](Console&) {
              other.StartQuestion();
              other.StageCount(3);
              other.StageAnswer('b');
              other.StageText("Alive");
              for (const char* choice : {"n1", "n2", "n3"}) other.StageChoice(choice);
              other.Commit();
              other.CloseAll();
            }).kind,
            RunResult::Returned)
      << ScreenDump();
  ExpectBank({"3 a Q1\r\n3 b Alive\r\n", choices + Lines("n", 3), "", ""}, "after the living commit");
  EXPECT_EQ(PrintedQuestion(2), "  \r\n1, Alive\r\na,n1\r\nb,n2\r\nc,n3\r\n");
}

TEST_F(MultipleChoiceBankTest, AMissingChoiceFileIsTheFatalErrorBeforeAnythingIsWritten) {
  for (int missing = 0; missing < 3; ++missing) {
    // Extra choice lines stay as they are.
    const BankFiles bank{"3 a Q1\r\n4 b Q2", Lines("a", 6), Lines("b", 4), ""};
    WriteBank(bank);
    std::remove(multiplechoice::kChoiceFiles[missing]);
    RunResult r = OpenForAppend();
    EXPECT_EQ(r.kind, RunResult::Ended) << missing;
    EXPECT_EQ(r.exitCode, 2) << missing;
    EXPECT_EQ(r.message, "Runtime error 002 at MultipleChoiceBank.OpenForAppend.") << missing;
    EXPECT_FALSE(FileExists(multiplechoice::kChoiceFiles[missing])) << missing;
    EXPECT_EQ(ReadFile("mcquest.dat"), bank.quest) << missing;
    for (int file = 0; file < 3; ++file) {
      if (file == missing) continue;
      const std::string& expected = file == 0 ? bank.c1 : file == 1 ? bank.c2 : bank.c3;
      EXPECT_EQ(ReadFile(multiplechoice::kChoiceFiles[file]), expected) << missing << " " << file;
    }
  }
}

TEST_F(MultipleChoiceBankTest, OnlyAMissingQuestionFileMeansNoBankYet) {
  WriteFile("mcchoice.001", Lines("a", 3));
  bool opened = true;
  ASSERT_EQ(Run([&](Console&) { opened = MultipleChoiceBank().OpenForAppend(); }).kind, RunResult::Returned);
  EXPECT_FALSE(opened);
  EXPECT_EQ(ReadFile("mcchoice.001"), Lines("a", 3)) << "the caller decides what follows";

  // Anything else is the fatal error, so that an existing bank is never erased.
  std::filesystem::create_directory("mcquest.dat");
  RunResult r = Run([&](Console&) { MultipleChoiceBank().OpenForAppend(); });
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.message, "Runtime error 005 at MultipleChoiceBank.OpenForAppend.");
  EXPECT_EQ(ReadFile("mcchoice.001"), Lines("a", 3));
}

TEST_F(MultipleChoiceBankTest, AppendingCutsTheBankFilesAtAnEndOfFileMark) {
  WriteBank({"3 a Q1\r\n\x1a" "editor junk", Lines("a", 3) + "\x1a", "", ""});
  ASSERT_EQ(Append(3, 'a', "Q2", "n").kind, RunResult::Returned) << ScreenDump();
  ExpectBank({"3 a Q1\r\n3 a Q2\r\n", Lines("a", 3) + Lines("n", 3), "", ""}, "after the mark was cut");
}

// --- the readers ---

TEST_F(MultipleChoiceBankTest, ACountFieldThatIsNotANumberIsTheFatalErrorInEveryReader) {
  struct Case {
    const char* name;
    std::string keys;
    void (*function)(Console&);
    std::string printed;  // what reached the printer before the error
  };
  const Case cases[] = {
      {"listing", "", MultipleChoiceListing,
       "                    MORVA -- Questions listing \r\n                 --------------------------------\r\n"
       "  \r\n1, Q1  Choices:3   Ans:a\r\n  \r\n"},
      {"test generator, the question asked for", "2\r", MultipleChoiceTestGenerator, ""},
      {"test generator, a question read on the way", "3\r", MultipleChoiceTestGenerator, ""},
      {"fast printing mode", "1\r2\r", MultipleChoiceFastPrinting, ""},
  };
  for (const Case& c : cases) {
    WriteBank({"3 a Q1\r\nx b Q2\r\n4 c Q3\r\n", Lines("a", 3), Lines("b", 4), ""});
    terminal_.Type(c.keys);
    const std::size_t before = printer_.bytes().size();
    RunResult r = Run(c.function);
    EXPECT_EQ(r.kind, RunResult::Ended) << c.name;
    EXPECT_EQ(r.exitCode, 106) << c.name;
    EXPECT_EQ(r.message, "Runtime error 106 at MultipleChoiceBank.Read.") << c.name;
    EXPECT_EQ(printer_.bytes().substr(before), c.printed) << c.name;
  }
}

TEST_F(MultipleChoiceBankTest, QuestionsOfOtherCountsHaveNoChoiceLinesAndLeaveTheOthersInStep) {
  // 65539 is kept in 16 bits: a count of 3.
  WriteBank({"3 a A\r\n7 b Odd\r\n0 c Zero\r\n65539 c C\r\n", Lines("a", 6), "", ""});
  EXPECT_EQ(PrintedQuestion(2), "  \r\n1, Odd\r\n");
  EXPECT_EQ(PrintedQuestion(3), "  \r\n1, Zero\r\n");
  EXPECT_EQ(PrintedQuestion(4), "  \r\n1, C\r\na,a4\r\nb,a5\r\nc,a6\r\n");
  EXPECT_EQ(ReadFile("answer.dat"), "c\r\n");
}

TEST_F(MultipleChoiceBankTest, LongLinesAreReadAs255CharactersAndTheRestSkipped) {
  const std::string longQuestion = "3 a " + std::string(100000, 'q');
  const std::string longChoice(100000, 'c');
  WriteBank({longQuestion + "\r\n3 b Next\r\n", longChoice + "\r\nb1\r\nc1\r\na2\r\nb2\r\nc2\r\n", "", ""});
  EXPECT_EQ(PrintedQuestion(1), "  \r\n1, " + std::string(254, 'q') + "\r\na," + std::string(255, 'c') +
                                    "\r\nb,b1\r\nc,c1\r\n");
  EXPECT_EQ(PrintedQuestion(2), "  \r\n1, Next\r\na,a2\r\nb,b2\r\nc,c2\r\n");
}

TEST_F(MultipleChoiceBankTest, AQuestionLineCutShortReadsBlanksForWhatIsMissing) {
  // Reading a character at a line end gives a blank and stays at the line end.
  WriteBank({"3\r\n3 b\r\n", Lines("a", 6), "", ""});
  ASSERT_EQ(Run([](Console& c) { MultipleChoiceListing(c); }).kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes().substr(printer_.bytes().find("1,")),
            "1,  Choices:3   Ans: \r\n  \r\n2,  Choices:3   Ans:b\r\n  \r\n");
  EXPECT_EQ(PrintedQuestion(2), "  \r\n1,\r\na,a4\r\nb,a5\r\nc,a6\r\n");
}

}  // namespace
}  // namespace morva::test
