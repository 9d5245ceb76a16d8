// Multiple-choice banks damaged from outside: count fields no entry writes,
// end-of-file marks in odd places. The readers and the append open take
// them alike and nothing ends the program.

#include <string>

#include "bank/MultipleChoiceBank.h"
#include "multiplechoice/MultipleChoiceListing.h"
#include "multiplechoice/MultipleChoiceTestGenerator.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class DamagedBankTest : public ConsoleTest {
 protected:
  static void WriteBank(const std::string& quest, const std::string& c1) {
    WriteFile("mcquest.dat", quest);
    WriteFile("mcchoice.001", c1);
    WriteFile("mcchoice.002", "");
    WriteFile("mcchoice.003", "");
  }

  // What the listing prints after its heading.
  std::string Listed() {
    const std::size_t before = printer_.bytes().size();
    EXPECT_EQ(Run([](Console& c) { MultipleChoiceListing(c); }).kind, RunResult::Returned) << ScreenDump();
    const std::string printed = printer_.bytes().substr(before);
    const std::size_t first = printed.find("1,");
    return first == std::string::npos ? "" : printed.substr(first);
  }

  // The test line and choices of question `code` through the test generator.
  std::string Printed(int code) {
    terminal_.Type(std::to_string(code) + " 1\rqx");
    const std::size_t before = printer_.bytes().size();
    EXPECT_EQ(Run([](Console& c) { MultipleChoiceTestGenerator(c); }).kind, RunResult::Returned) << ScreenDump();
    return printer_.bytes().substr(before);
  }

  RunResult OpenForAppend() {
    return Run([](Console&) {
      MultipleChoiceBank bank;
      ASSERT_TRUE(bank.OpenForAppend());
      bank.CloseAll();
    });
  }
};

TEST_F(DamagedBankTest, CountsOfMinusOneAnd99999HaveNoChoicesAnywhere) {
  // 99999 is kept in 16 bits, as -31073.
  WriteBank("-1 a Minus one\r\n99999 b Big\r\n3 c Real\r\n", "a1\r\na2\r\na3\r\nx1\r\nx2\r\n");
  EXPECT_EQ(Listed(), "1, Minus one  Choices:-1   Ans:a\r\n  \r\n2, Big  Choices:-31073   Ans:b\r\n  \r\n"
                      "3, Real  Choices:3   Ans:c\r\n  \r\n");
  EXPECT_EQ(Printed(1), "  \r\n1, Minus one\r\n");
  EXPECT_EQ(Printed(2), "  \r\n1, Big\r\n");
  EXPECT_EQ(Printed(3), "  \r\n1, Real\r\na,a1\r\nb,a2\r\nc,a3\r\n");
  ASSERT_EQ(OpenForAppend().kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(ReadFile("mcchoice.001"), "a1\r\na2\r\na3\r\nx1\r\nx2\r\n") << "lines no question claims stay";
}

TEST_F(DamagedBankTest, AnEndOfFileMarkAmongTheChoicesEndsThatFileForTheReaders) {
  WriteBank("3 a Q1\r\n3 b Q2\r\n", "a1\r\na2\x1a" "a3\r\nb1\r\nb2\r\nb3\r\n");
  EXPECT_EQ(Printed(1), "  \r\n1, Q1\r\na,a1\r\nb,a2\r\nc,\r\n");
  EXPECT_EQ(Printed(2), "  \r\n1, Q2\r\na,\r\nb,\r\nc,\r\n");
  // The append open cuts the file at the mark, as at any mark in the last
  // 128 bytes; fewer choice lines than the question lines need are then
  // left alone.
  ASSERT_EQ(OpenForAppend().kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(ReadFile("mcchoice.001"), "a1\r\na2");
}

TEST_F(DamagedBankTest, AnEndOfFileMarkRightAfterACountEndsTheBankThere) {
  WriteBank("3 a Q1\r\n3\x1a b Q2\r\n", "a1\r\na2\r\na3\r\nb1\r\nb2\r\nb3\r\n");
  EXPECT_EQ(Printed(1), "  \r\n1, Q1\r\na,a1\r\nb,a2\r\nc,a3\r\n");
  bool second = true;
  ASSERT_EQ(Run([&](Console&) {
              MultipleChoiceReader reader;
              ASSERT_TRUE(reader.Open());
              Question q;
              second = reader.Fetch(2, q);
              reader.Close();
            }).kind,
            RunResult::Returned);
  EXPECT_FALSE(second) << "a count alone is no question";
  EXPECT_EQ(Listed().substr(0, 30), "1, Q1  Choices:3   Ans:a\r\n  \r\n");
}

}  // namespace
}  // namespace morva::test
