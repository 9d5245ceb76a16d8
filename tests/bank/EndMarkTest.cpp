// Banks that end with a Ctrl-Z, as a DOS-era editor leaves them: every fetch
// of a run finds the same questions, not only the first.

#include <functional>
#include <string>

#include "multiplechoice/MultipleChoiceFastPrinting.h"
#include "support/ScriptedConsole.h"
#include "truefalse/TrueFalseFastPrinting.h"

namespace morva::test {
namespace {

struct MarkedBank {
  const char* name;
  // File name and exact bytes, marks included; an empty string still creates the file.
  std::vector<std::pair<const char*, std::string>> files;
  void (*fastPrinting)(Console&);
  std::string printed;  // codes 2, 1, 3
};

class EndMarkTest : public ConsoleTest, public ::testing::WithParamInterface<MarkedBank> {};

TEST_P(EndMarkTest, EveryFetchOfARunReadsPastTheFirst) {
  const MarkedBank& bank = GetParam();
  // The whole bank has to be on disk before the run below opens it.
  for (const auto& [name, bytes] : bank.files) WriteFile(name, bytes);
  StartAsFromABankMenu();
  // Three questions, then their codes. Code 1 lies before code 2 in the file, so the second fetch
  // needs a line the first has already passed, and code 3 is the last line before the mark.
  terminal_.Type("3\r2 1 3\rx");
  ASSERT_EQ(Run(bank.fastPrinting).kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(printer_.bytes(), bank.printed);
}

// Each multiple-choice question has a count of 3, so its choices come from mcchoice.001: code 2
// skips three lines and prints 2a to 2c. The names become test name suffixes, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Banks, EndMarkTest, ::testing::Values(
    MarkedBank{"true_false", {{"tfquest.dat", "T one\r\nF two\r\nT three\r\n\x1a"}}, TrueFalseFastPrinting,
               " \r\n1, two\r\n \r\n2, one\r\n \r\n3, three\r\n"},
    MarkedBank{"multiple_choice",
               {{"mcquest.dat", "3 a one\r\n3 b two\r\n3 c three\r\n\x1a"},
                {"mcchoice.001", "1a\r\n1b\r\n1c\r\n2a\r\n2b\r\n2c\r\n3a\r\n3b\r\n3c\r\n\x1a"},
                {"mcchoice.002", "\x1a"},
                {"mcchoice.003", ""}},
               MultipleChoiceFastPrinting,
               " \r\n1, two\r\na,2a\r\nb,2b\r\nc,2c\r\n \r\n2, one\r\na,1a\r\nb,1b\r\nc,1c\r\n"
               " \r\n3, three\r\na,3a\r\nb,3b\r\nc,3c\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morva::test
