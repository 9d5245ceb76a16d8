/*
 * Checks a question bank kept as text in tfquest.dat, one question to a line: answer letter,
 * space, text, CR LF. A TrueFalseBank stages a question piece by piece and adds it to the bank on
 * Commit, while tftem.dat holds the question staged last, saved or not. A TrueFalseReader goes
 * through the same lines in order with Next or by number with Fetch. File contents are compared
 * byte for byte, so line ends and end marks matter here.
 */
#include "bank/TrueFalseBank.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

// The bank files in a directory of their own; no screen is needed.
class TrueFalseBankTest : public ConsoleTest {
 protected:
  // StartQuestion comes first and Commit last. With save false the question stays staged, and the
  // next call's StartQuestion drops it without a trace in the bank.
  static void Stage(TrueFalseBank& bank, std::uint8_t answer, std::string_view text, bool save) {
    bank.StartQuestion();
    bank.StageAnswer(answer);
    bank.StageText(text);
    if (save) bank.Commit();
  }

  using Lines = std::vector<std::pair<char, std::string>>;
  // The text keeps its separating space: the line "T one" comes back as 'T' and " one".
  static Lines ReadAll() {
    TrueFalseReader reader;
    Lines lines;
    EXPECT_TRUE(reader.Open());
    for (Question q; reader.Next(q);) lines.emplace_back(static_cast<char>(q.answer), q.TextAsRead());
    reader.Close();
    return lines;
  }
};

TEST_F(TrueFalseBankTest, EraseAndCommitWriteQuestionLinesAndTheScratchLine) {
  WriteFile("tfquest.dat", "T gone\r\n");
  TrueFalseBank bank;
  bank.Erase();
  EXPECT_EQ(ReadFile("tfquest.dat"), "") << "erased at once";
  Stage(bank, 'T', "The sun is a star", true);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T The sun is a star\r\n") << "on disk when the commit returns";
  Stage(bank, 'F', "not saved", false);
  Stage(bank, 'F', "", true);
  Stage(bank, 'T', " padded ", true);
  bank.CloseAll();
  EXPECT_EQ(ReadFile("tfquest.dat"), "T The sun is a star\r\nF \r\nT  padded \r\n");
  EXPECT_EQ(ReadFile("tftem.dat"), "T  padded \r\n") << "the last question staged";
}

TEST_F(TrueFalseBankTest, ScratchFileKeepsAQuestionThatWasNotSaved) {
  TrueFalseBank bank;
  bank.Erase();
  Stage(bank, 'T', "kept", true);
  Stage(bank, 'F', "only staged", false);
  bank.CloseAll();
  EXPECT_EQ(ReadFile("tfquest.dat"), "T kept\r\n");
  EXPECT_EQ(ReadFile("tftem.dat"), "F only staged\r\n");
}

// A missing bank is reported by returning false, and no file may be created on the way; Erase is
// the call that starts a bank from nothing.
TEST_F(TrueFalseBankTest, AppendingFailsOnlyWhenThereIsNoBank) {
  TrueFalseBank bank;
  EXPECT_FALSE(bank.OpenForAppend());
  EXPECT_FALSE(FileExists("tfquest.dat"));
}

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;
};

class TrueFalseAppend : public TrueFalseBankTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(TrueFalseAppend, NewQuestionStartsOnALineOfItsOwn) {
  const AppendCase& c = GetParam();
  WriteFile("tfquest.dat", c.before);
  TrueFalseBank bank;
  ASSERT_TRUE(bank.OpenForAppend()) << c.name;
  Stage(bank, 'F', "new", true);
  // Checked before CloseAll as well as after: Commit alone must bring the line to disk, and
  // closing must add nothing, not even an end mark.
  EXPECT_EQ(ReadFile("tfquest.dat"), c.after) << c.name;
  bank.CloseAll();
  EXPECT_EQ(ReadFile("tfquest.dat"), c.after) << c.name;
}

// With the CR LF after it this puts 202 bytes behind the Ctrl-Z, outside the last 128, where
// appending no longer takes it for an end mark.
const std::string kJunk(200, 'j');

// A missing line end is supplied as CR LF before the new question, while a lone LF is accepted as
// it stands. A Ctrl-Z in the last 128 bytes is cut off with what follows it. The literal is split
// before "F junk" because F is a hex digit and \x1aF would be one escape.
INSTANTIATE_TEST_SUITE_P(Banks, TrueFalseAppend, ::testing::Values(
    AppendCase{"ended", "T old\r\n", "T old\r\nF new\r\n"},
    AppendCase{"empty", "", "F new\r\n"},
    AppendCase{"no line end", "T old", "T old\r\nF new\r\n"},
    AppendCase{"lone LF", "T old\n", "T old\nF new\r\n"},
    AppendCase{"Ctrl-Z at the end", "T old\r\n\x1a", "T old\r\nF new\r\n"},
    AppendCase{"Ctrl-Z and junk", "T old\r\n\x1a" "F junk\r\n\x1a\x1a", "T old\r\nF new\r\n"},
    AppendCase{"Ctrl-Z right after the text", "T old\x1a", "T old\r\nF new\r\n"},
    AppendCase{"Ctrl-Z before the last 128 bytes", "T old\r\n\x1a" + kJunk + "\r\n",
               "T old\r\n\x1a" + kJunk + "\r\nF new\r\n"}),
    [](const auto& info) {
      // GoogleTest wants letters, digits and underscores in a case name, so "no line end" becomes
      // no_line_end.
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct ReadCase {
  const char* name;
  std::string bank;
  std::vector<std::pair<char, std::string>> lines;
};

class TrueFalseRead : public TrueFalseBankTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TrueFalseRead, ReadsTheAnswerLetterAndTheTextAfterIt) {
  const ReadCase& c = GetParam();
  WriteFile("tfquest.dat", c.bank);
  EXPECT_EQ(ReadAll(), c.lines) << c.name;
}

// Gives 157 bytes: 29 control codes (0 to 31 without LF, CR and 26) and the 128 from 128 up. Byte
// 0 is among them, so a NUL must not end the text. With its space the text has 158 characters,
// short of the 255 at which a line is cut.
std::string AllOddBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) {
    if (b == '\r' || b == '\n' || b == 26) continue;  // line and file ends
    if (b >= 32 && b < 128) continue;
    s.push_back(static_cast<char>(b));
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Banks, TrueFalseRead, ::testing::Values(
    ReadCase{"CR LF", "T one\r\nF two\r\n", {{'T', " one"}, {'F', " two"}}},
    ReadCase{"zero bytes", "", {}},
    ReadCase{"last line without a line end", "T one\r\nF two", {{'T', " one"}, {'F', " two"}}},
    ReadCase{"lone LF", "T one\nF two\n", {{'T', " one"}, {'F', " two"}}},
    ReadCase{"lone CR", "T one\rF two\r", {{'T', " one"}, {'F', " two"}}},
    ReadCase{"Ctrl-Z and junk", "T one\r\n\x1a" "F junk\r\nT more junk\r\n", {{'T', " one"}}},
    ReadCase{"Ctrl-Z inside a line", "T one\r\nF tw\x1ao\r\n", {{'T', " one"}, {'F', " tw"}}},
    ReadCase{"empty text", "F \r\nT\r\n", {{'F', " "}, {'T', ""}}},
    ReadCase{"line of 100000 characters", "T " + std::string(100000, 'x') + "\r\nF next\r\n",
             {{'T', " " + std::string(254, 'x')}, {'F', " next"}}},
    ReadCase{"control and high bytes", "T " + AllOddBytes() + "\r\nF end\r\n",
             {{'T', " " + AllOddBytes()}, {'F', " end"}}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Codes count lines from 1. Asking for 3, then 1, then 2 twice shows that a fetch doesn't depend
// on where the last one stopped.
TEST_F(TrueFalseBankTest, FetchReadsFromTheFirstLineEveryTimeAndRefusesCodesOutsideTheBank) {
  WriteFile("tfquest.dat", "T one\r\nF two\r\nT three");
  TrueFalseReader reader;
  ASSERT_TRUE(reader.Open());
  Question q;
  for (auto [code, answer, text] : {std::tuple{3, 'T', " three"}, std::tuple{1, 'T', " one"},
                                    std::tuple{2, 'F', " two"}, std::tuple{2, 'F', " two"}}) {
    ASSERT_TRUE(reader.Fetch(code, q)) << code;
    EXPECT_EQ(q.answer, answer) << code;
    EXPECT_EQ(q.TextAsRead(), text) << code;
  }
  for (int code : {0, -1, 4, 32767}) EXPECT_FALSE(reader.Fetch(code, q)) << code;
  reader.Close();
}

// The bank changed from outside while an entry has it open: every commit
// goes to the file that has the bank's name at that moment, by the append
// rules, or fails before the question is said to be saved.
TEST_F(TrueFalseBankTest, CommitsGoToWhatHoldsTheBanksNameWhenTheyAreMade) {
  WriteFile("tfquest.dat", "T one\r\n");
  TrueFalseBank bank;
  ASSERT_EQ(Run([&](Console&) { ASSERT_TRUE(bank.OpenForAppend()); }).kind, RunResult::Returned);

  // An editor saves by writing a new file and renaming it into place.
  WriteFile("edited.tmp", "T one\r\nF edited");
  // The bank object was opened on the file replaced here, so a commit that kept to that old file
  // would never show under the bank's name.
  ASSERT_EQ(std::rename("edited.tmp", "tfquest.dat"), 0);
  ASSERT_EQ(Run([&](Console&) { Stage(bank, 'T', "two", true); }).kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T one\r\nF edited\r\nT two\r\n");

  // An end mark added from outside is cut off, as on opening for appending.
  WriteFile("tfquest.dat", ReadFile("tfquest.dat") + "F added\r\n\x1a");
  ASSERT_EQ(Run([&](Console&) { Stage(bank, 'F', "three", true); }).kind, RunResult::Returned);
  EXPECT_EQ(ReadFile("tfquest.dat"), "T one\r\nF edited\r\nT two\r\nF added\r\nF three\r\n");

  // The bank gone: the fatal error, nothing created in its place.
  ASSERT_EQ(std::remove("tfquest.dat"), 0);
  RunResult r = Run([&](Console&) { Stage(bank, 'T', "lost", true); });
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.message, "Runtime error 002 at TrueFalseBank.Commit.");
  EXPECT_FALSE(FileExists("tfquest.dat"));
}

TEST_F(TrueFalseBankTest, ReaderCannotOpenAMissingBank) {
  TrueFalseReader reader;
  EXPECT_FALSE(reader.Open());
}

}  // namespace
}  // namespace morva::test
