// Bank text on paper and on the screen: CP437 lines and lines written in a
// UTF-8 editor, accents, box drawing and control bytes, through the listing
// and the test generator, to a printer in either character set.
#include <memory>

#include "console/printer/Printer.h"
#include "multiplechoice/MultipleChoiceTestGenerator.h"
#include "support/ScriptedConsole.h"
#include "truefalse/TrueFalseListing.h"

namespace morva::test {
namespace {

// A CP437 line with accents, box drawing and control bytes, then a UTF-8 one
// with characters CP437 lacks (the quotes, the euro) and an Esc.
constexpr const char* kTrueFalseBank =
    "T Caf\x82 \xC9\xCD\xBB \x01 bel\x07 \xE1\r\n"
    "F Größe “€” ╔\x1b\r\n";
constexpr const char* kListingHeading = "   MORVA -- Questions listing \r\n--------------------------------\r\n  \r\n";

struct Printout {
  PrinterCharset charset;
  std::string listing;    // of the true/false bank, after its heading
  std::string generated;  // both multiple-choice questions as a test
};
void PrintTo(const Printout& p, std::ostream* out) { *out << (p.charset == PrinterCharset::Utf8 ? "utf-8" : "cp437"); }

class CharacterSet : public ConsoleTest, public ::testing::WithParamInterface<Printout> {
 protected:
  CharacterSet() {
    StartAsFromABankMenu();
    console_.printer().SetCharset(GetParam().charset);
  }

  // A UTF-8 question whose choices are a UTF-8 line, a CP437 one with a
  // control byte and a UTF-8 one; then a CP437 question whose choices are
  // box drawing, a CP437 line that starts like UTF-8 but is cut short, and
  // ASCII.
  static void WriteMultipleChoiceBank() {
    WriteFile("mcquest.dat", "3 b Größe café\r\n3 a \xC9\xCD\xBB Caf\x82\r\n");
    WriteFile("mcchoice.001", "Grüß Gott\r\nA\x01\r\n€5\r\n\xDA\xC4\xBF\r\n\xE9\xAB\r\nplain\r\n");
    WriteFile("mcchoice.002", "");
    WriteFile("mcchoice.003", "");
  }
};

TEST_P(CharacterSet, ListingPrintsEachLineInTheCharsetAndShowsItsCharacters) {
  WriteFile("tfquest.dat", kTrueFalseBank);
  ASSERT_EQ(Run([](Console& c) { TrueFalseListing(c); }).kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), kListingHeading + GetParam().listing);
  EXPECT_EQ(Row(1), Padded("1,  Café ╔═╗ ☺ bel• ß"));
  EXPECT_EQ(Row(2), Padded("2,  Größe ??? ╔←")) << "what CP437 lacks is a question mark on the screen";
  EXPECT_EQ(ReadFile("tfquest.dat"), kTrueFalseBank) << "the bank keeps its bytes";
}

TEST_P(CharacterSet, TestGeneratorPrintsQuestionAndChoicesLineByLine) {
  WriteMultipleChoiceBank();
  terminal_.Type("1 1\r 2 2\rqn");
  ASSERT_EQ(Run([](Console& c) { MultipleChoiceTestGenerator(c); }).kind, RunResult::Returned) << ScreenDump();
  EXPECT_EQ(printer_.bytes(), GetParam().generated);
}

INSTANTIATE_TEST_SUITE_P(Both, CharacterSet, ::testing::Values(
    Printout{PrinterCharset::Utf8,
             "1, Café ╔═╗ ☺ bel• ß   Ans:T\r\n  \r\n"
             "2, Größe “€” ╔←   Ans:F\r\n  \r\n",
             "  \r\n1, Größe café\r\na,Grüß Gott\r\nb,A☺\r\nc,€5\r\n"
             "  \r\n2, ╔═╗ Café\r\na,┌─┐\r\nb,Θ½\r\nc,plain\r\n"},
    Printout{PrinterCharset::Cp437,
             "1, Caf\x82 \xC9\xCD\xBB * bel* \xE1   Ans:T\r\n  \r\n"
             "2, Gr\x94\xE1" "e ??? \xC9<   Ans:F\r\n  \r\n",
             "  \r\n1, Gr\x94\xE1" "e caf\x82\r\na,Gr\x81\xE1 Gott\r\nb,A*\r\nc,?5\r\n"
             "  \r\n2, \xC9\xCD\xBB Caf\x82\r\na,\xDA\xC4\xBF\r\nb,\xE9\xAB\r\nc,plain\r\n"}),
    [](const auto& info) { return info.param.charset == PrinterCharset::Utf8 ? "Utf8" : "Cp437"; });

// A form feed between the versions of a test stays a form feed, and a line
// the printer took in part is finished in the same character set.
TEST_F(ConsoleTest, Utf8PrinterKeepsTheFormFeedAndResendsOnlyWhatItDidNotTake) {
  console_.printer().SetCharset(PrinterCharset::Utf8);
  printer_.RefuseNext(1, 152, 4);
  Run([](Console& c) {
    EXPECT_EQ(c.PrintTested("\xC9\xCD\xBB x"), 152);
    EXPECT_EQ(c.ResendTested(), 0);
    c.printer().NewSheet();
  });
  EXPECT_EQ(printer_.bytes(), "╔═╗ x\r\n\f");
}

// Where the destination decides: a printer device takes CP437, a file or a
// print command UTF-8; MORVA_PRINTER_CHARSET overrides both.
TEST_F(ConsoleTest, PrinterCharsetComesFromTheDestinationUnlessSet) {
  struct Case {
    const char* destination;
    const char* charset;
    PrinterCharset expected;
  } cases[] = {
      {nullptr, nullptr, PrinterCharset::Utf8},  // lpt1.txt
      {"printed.txt", "", PrinterCharset::Utf8},
      {"/dev/null", nullptr, PrinterCharset::Cp437},
      {"|cat >/dev/null", nullptr, PrinterCharset::Utf8},
      {"printed.txt", "cp437", PrinterCharset::Cp437},
      {"/dev/null", "UTF-8", PrinterCharset::Utf8},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Printer> printer;
    const PrinterOpening opening = OpenPrinterDestination({c.destination, nullptr, c.charset}, printer);
    ASSERT_EQ(opening.error, 0) << opening.explanation;
    EXPECT_EQ(opening.charset, c.expected) << (c.destination ? c.destination : "unset") << " "
                                           << (c.charset ? c.charset : "unset");
    printer->Finish(1000);
  }
  EXPECT_TRUE(FileExists("lpt1.txt"));
}

TEST(PrinterCharsetSetting, NamesUtf8OrCp437) {
  PrinterCharset charset = PrinterCharset::Cp437;
  EXPECT_TRUE(ReadPrinterCharset(nullptr, charset));
  EXPECT_EQ(charset, PrinterCharset::Cp437) << "unset: unchanged";
  EXPECT_TRUE(ReadPrinterCharset("utf-8", charset));
  EXPECT_EQ(charset, PrinterCharset::Utf8);
  EXPECT_TRUE(ReadPrinterCharset("CP437", charset));
  EXPECT_EQ(charset, PrinterCharset::Cp437);
  for (const char* wrong : {"utf8", "latin1", "437", "cp437 "}) EXPECT_FALSE(ReadPrinterCharset(wrong, charset)) << wrong;
}

}  // namespace
}  // namespace morva::test
