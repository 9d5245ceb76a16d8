// Characters beyond ASCII between the banks (CP437) and today's systems: the
// printer file in UTF-8 or, when asked, CP437; typed UTF-8 under a locale
// that is not UTF-8.

#include <string>

#include "e2e/Harness.h"

namespace morva::e2e {
namespace {

constexpr const char* kMenuTitle = "MORVABANK - TRUE & FALSE";
constexpr const char* kListingHeading = "   MORVA -- Questions listing \r\n--------------------------------\r\n  \r\n";

class CharacterSetTest : public E2eTest {};

// A CP437 line with accents, box drawing and a control byte, and a line
// written in a UTF-8 editor.
TEST_F(CharacterSetTest, DefaultPrinterFileIsUtf8AndCp437WhenSet) {
  const std::string bank = "T Caf\x82 \xC9\xCD\xBB \x01\r\nF Größe café “€”\r\n";
  WriteFile("tfquest.dat", bank);
  const std::string utf8 = std::string(kListingHeading) +
                           "1, Café ╔═╗ ☺   Ans:T\r\n  \r\n"
                           "2, Größe café “€”   Ans:F\r\n  \r\n";
  const std::string cp437 = std::string(kListingHeading) +
                            "1, Caf\x82 \xC9\xCD\xBB *   Ans:T\r\n  \r\n"
                            "2, Gr\x94\xE1" "e caf\x82 ???   Ans:F\r\n  \r\n";
  LaunchOptions options;
  options.printer = {PrinterSetting::Unset, ""};
  {
    Session& s = Start(options);
    ASSERT_TRUE(ReachMainMenu(s));
    s.Type("24");
    EXPECT_TRUE(WaitForFile("lpt1.txt", utf8));
    ASSERT_TRUE(s.WaitForText(kMenuTitle));
    ASSERT_TRUE(LeaveToTheShell(s));
  }
  options.environment = {"MORVA_PRINTER_CHARSET=cp437"};
  Session& s = Start(options);
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("24");
  EXPECT_TRUE(WaitForFile("lpt1.txt", utf8 + cp437)) << "appended, in CP437";
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  ASSERT_TRUE(LeaveToTheShell(s));
  EXPECT_EQ(ReadFile("tfquest.dat"), bank);
}

TEST_F(CharacterSetTest, AnUnknownPrinterCharsetIsAStartupError) {
  LaunchOptions options;
  options.environment = {"MORVA_PRINTER_CHARSET=latin1"};
  Session& s = Start(options);
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exitCode(), 2);
  EXPECT_NE(s.Screen().find("morva: MORVA_PRINTER_CHARSET must be utf-8 or cp437."), std::string::npos)
      << s.ScreenDump();
  EXPECT_FALSE(FileExists("printer.txt")) << "nothing was opened";
}

// Under LC_ALL=C a terminal that sends UTF-8 is read as UTF-8, and one that
// sends Latin-1 as Latin-1: the bank gets CP437 either way.
TEST_F(CharacterSetTest, TypedUtf8AndLatin1ReachTheBankAsCp437UnderTheCLocale) {
  LaunchOptions options;
  options.environment = {"LC_ALL=C"};
  Session& s = Start(options);
  ASSERT_TRUE(ReachMainMenu(s));
  s.Type("21");
  ASSERT_TRUE(s.WaitForText("    Otherwise, please press \"N\". "));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText("Enter new question, press \"ENTER\" when finished:"));
  s.Type("Caf\xc3\xa9 Gr\xc3\xb6\xc3\x9f" "e tr\xe8s\r");
  ASSERT_TRUE(s.WaitForText("Which would be the answer? T or F? "));
  s.Type("t");
  ASSERT_TRUE(s.WaitForText("Save this question? (Y/N)"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitForText("Press any key to continue, or press \"Q\" to the previous menu."));
  s.Type("Q");
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  EXPECT_EQ(ReadFile("tfquest.dat"), "T Caf\x82 Gr\x94\xE1" "e tr\x8As\r\n");
  s.Type("4");
  EXPECT_TRUE(WaitForPrinter(std::string(kListingHeading) + "1, Café Größe très   Ans:T\r\n  \r\n"));
  ASSERT_TRUE(s.WaitForText(kMenuTitle));
  ASSERT_TRUE(LeaveToTheShell(s));
}

}  // namespace
}  // namespace morva::e2e
