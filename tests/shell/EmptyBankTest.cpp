// A bank file that is there but holds no question: the test generators and
// the fast printing modes of both banks answer it as they answer a missing
// bank, since no code could ever be taken from it.

#include <string>

#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "multiplechoice/MultipleChoiceTestGenerator.h"
#include "support/ScriptedConsole.h"
#include "truefalse/TrueFalseFastPrinting.h"
#include "truefalse/TrueFalseTestGenerator.h"

namespace morva::test {
namespace {

struct EmptyCase {
  const char* name;
  void (*function)(Console&);
  const char* typed;  // what comes before the bank is opened
  const char* file;
  std::string bytes;
};

class EmptyBankTest : public ConsoleTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyBankTest, GetsTheNoDataScreenAndGoesBackToTheMenu) {
  const EmptyCase& c = GetParam();
  for (const char* name : {"mcquest.dat", "mcchoice.001", "mcchoice.002", "mcchoice.003"}) WriteFile(name, "");
  WriteFile(c.file, c.bytes);
  StartAsFromABankMenu();
  terminal_.Type(c.typed);
  ASSERT_EQ(Run(c.function).kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded("               No data had been entered into the MORVA before! ")) << ScreenDump();
  terminal_.Type(std::string(c.typed) + " ");  // the run again, with a key for the screen
  ASSERT_EQ(Run(c.function).kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(printer_.writes(), 0);
  EXPECT_EQ(console_.lineLimit(), 126u);
}

INSTANTIATE_TEST_SUITE_P(Banks, EmptyBankTest, ::testing::Values(
    EmptyCase{"true_false_test_generator", TrueFalseTestGenerator, "", "tfquest.dat", ""},
    EmptyCase{"true_false_test_generator_ctrl_z", TrueFalseTestGenerator, "", "tfquest.dat", "\x1a" "T hidden\r\n"},
    EmptyCase{"true_false_fast_printing", TrueFalseFastPrinting, "2\r", "tfquest.dat", ""},
    EmptyCase{"multiple_choice_test_generator", MultipleChoiceTestGenerator, "", "mcquest.dat", ""},
    EmptyCase{"multiple_choice_test_generator_blank_lines", MultipleChoiceTestGenerator, "", "mcquest.dat",
              "\r\n  \r\n"},
    EmptyCase{"multiple_choice_fast_printing", MultipleChoiceFastPrinting, "2\r", "mcquest.dat", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva::test
