/*
 * Feeds Aiken text to the reader and compares everything it returns, in order, with a list of
 * strings. Each string is the line where the question starts, then its bank form or the reason it
 * was skipped, so a lost, extra or misplaced question fails the test. The cases go from regular
 * files through untidy ones to questions that must be refused.
 */
#include <gtest/gtest.h>

#include "exchange/ExchangeTesting.h"

namespace morva::exchange {
namespace {

using testing::Described;
using testing::ReadAll;

std::vector<std::string> Read(const std::string& file) {
  std::vector<std::string> got;
  for (const ImportedQuestion& q : ReadAll(Format::Aiken, file)) {
    got.push_back(std::to_string(q.line) + ": " + Described(q));
  }
  return got;
}

TEST(AikenReader, ReadsQuestionsAsMoodleWritesThem) {
  EXPECT_EQ(Read("What is the capital of France?\nA) Paris\nB) Rome\nC) Oslo\nANSWER: A\n\n"
                 "Which is a prime?\nA. 4\nB. 6\nC. 7\nD. 9\nANSWER: C\n"),
            (std::vector<std::string>{"1: 3 a What is the capital of France? | Paris | Rome | Oslo",
                                      "7: 4 c Which is a prime? | 4 | 6 | 7 | 9"}));
}

TEST(AikenReader, TakesWhatHandWrittenFilesHold) {
  // The byte order mark, outer blanks and tabs go, and a text on two lines is joined with a space.
  // An empty choice stays, and "A)" inside a choice is plain text. Letters may skip: E is the
  // fourth choice given, so the answer becomes "d".
  EXPECT_EQ(Read("\xEF\xBB\xBF  A text on\r\ntwo lines  \r\n\tA)  one  \r\nB)\r\nC) A) three\r\nANSWER:c\r\n"
                 "No blank line before this one\nA) x\nB) y\nC) z\nE) w\nANSWER: e\n"),
            (std::vector<std::string>{"1: 3 c A text on two lines | one |  | A) three",
                                      "7: 4 d No blank line before this one | x | y | z | w"}));
}

TEST(AikenReader, SkipsWhatABankCannotHold) {
  EXPECT_EQ(Read("Forgot the answer\nA) a\nB) b\nC) c\n"
                 "Next question\nA) a\nB) b\nC) c\nANSWER: B\n\n"
                 "Two choices\nA) a\nB) b\nANSWER: A\n\n"
                 "Six choices\nA) a\nB) b\nC) c\nD) d\nE) e\nF) f\nANSWER: A\n\n"
                 "Names no choice\nA) a\nB) b\nC) c\nANSWER: D\n\n"
                 "Costs \u20ac5\nA) a\nB) b\nC) c\nANSWER: A\n\n"
                 "A last line alone\n"),
            (std::vector<std::string>{
                "1: skipped: no ANSWER line after its choices", "5: 3 b Next question | a | b | c",
                "11: skipped: 2 choices; a bank question has 3 to 5",
                "16: skipped: 6 choices; a bank question has 3 to 5",
                "25: skipped: its ANSWER line names none of its choices",
                "31: skipped: U+20AC '\u20ac' at character 7 of the question text cannot be stored in a bank "
                "(code page 437)",
                "37: skipped: no choices and no ANSWER line"}));
}

}  // namespace
}  // namespace morva::exchange
