/*
 * Drives HeaderMaker with typed keys and checks the 25-row screen, the cursor and the bytes that
 * reach the printer. A run that wants a key when the script is used up stops with WaitingForKey,
 * which lets a test look at the screen halfway through. Each run starts HeaderMaker from the
 * beginning, so the next step of a test types the earlier keys again, while the printer's bytes
 * and counts go on adding up. Nothing is printed until the last heading line is typed; only the
 * first line's write is tried again when the printer refuses it.
 */
#include "heading/HeaderMaker.h"

#include <string>

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

// A row of the frame's inside: text from column 4, blanks up to column 78.
std::string Framed(const std::string& text = "") {
  // The padding counts bytes, so the text must be single-byte characters and at most 75 of them; a
  // longer one would wrap the unsigned subtraction around.
  return " ║ " + text + std::string(75 - text.size(), ' ') + "║";
}

// Entry k - 2 is the prompt for line k, as the first line has none. The blanks at the end count:
// the colour check takes the prompt's last column from the string's length.
const char* const kPrompts[] = {
    "  < Enter the second line >                  ", "  < Enter the third line >                  ",
    "  < Enter the fourth line >                  ", "  < Enter the fifth line >                  ",
    "  < Enter the sixth line >                  ",  "  < Enter the seventh line >                  ",
    "  < Enter the eighth line >                  ", "  < Enter the ninth line >                  ",
};

class HeaderMakerTest : public ConsoleTest {
 protected:
  HeaderMakerTest() {
    // As the main menu leaves them.
    console_.SetBackground(LightGrey);
    console_.SetTextColour(DarkGrey);
    console_.MoveTo(1, 4);
  }
  RunResult RunHeaderMaker() {
    return Run([](Console& c) { HeaderMaker(c); });
  }

  void ExpectHeaderScreen() {
    const std::string dashes = "  " + std::string(76, '-') + " ";
    const std::string equals = "  " + std::string(76, '=') + " ";
    // Rows 10 to 18 are the nine rows for typing, held between the double rules on rows 9 and 19.
    const std::string rows[] = {
        " ╔" + Glyphs("═", 76) + "╗",
        " ║" + std::string(32, ' ') + "HEADER MAKER" + std::string(32, ' ') + "║",
        " ║" + std::string(31, ' ') + std::string(14, '-') + std::string(31, ' ') + "║",
        Framed("There are totally 9 lines available for you to design your test heading. "),
        Framed("How many lines do you need (0-9)? "),
        Framed(), Framed(),
        dashes, equals,
        "", "", "", "", "", "", "", "", "",
        equals,
        "", "",
        dashes,
        Framed(),
        " ╚" + Glyphs("═", 76) + "╝",
        "",
    };
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();
    for (int row : {1, 2, 3, 8, 9, 19, 22, 24}) EXPECT_EQ(TextColourAt(3, row), White) << row;
    EXPECT_EQ(TextColourAt(2, 4), White);
    EXPECT_EQ(TextColourAt(79, 5), White);
    // The sentence on row 4 has 73 characters with its last blank, so blue runs from column 4 to
    // 76 and column 77 is white again.
    EXPECT_EQ(TextColourAt(4, 4), Blue);
    EXPECT_EQ(TextColourAt(76, 4), Blue);
    EXPECT_EQ(TextColourAt(77, 4), White);
    EXPECT_EQ(TextColourAt(4, 5), Blue);
    EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
    // The question on row 5 has 34 characters from column 4, which leaves the cursor waiting at
    // column 38.
    EXPECT_EQ(console_.screen().column(), 38);
    EXPECT_EQ(console_.screen().row(), 5);
  }
};

TEST_F(HeaderMakerTest, FramedScreenAndTheNumberQuestion) {
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey);
  ExpectHeaderScreen();
}

TEST_F(HeaderMakerTest, AnInvalidKeyDrawsTheScreenAgain) {
  // None of these keys is a digit, and neither Enter nor Escape leaves the screen. Taking the zero
  // code of F1 for the digit 0 would end the run as Returned.
  terminal_.Type("x\x1b\r ");
  terminal_.Extended(59);  // F1: a zero and ';'
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey);
  EXPECT_TRUE(terminal_.scriptDone());
  ExpectHeaderScreen();
  EXPECT_EQ(printer_.writes(), 0);
}

TEST_F(HeaderMakerTest, ZeroLinesPrintsNothingAndReturnsWithAClearedScreen) {
  // The digit alone is enough: no Enter follows it, and the run still returns.
  terminal_.Type("0");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  EXPECT_TRUE(terminal_.scriptDone());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  EXPECT_EQ(printer_.writes(), 0);
}

TEST_F(HeaderMakerTest, OneLineIsTypedOnRowTenWithoutAPromptAndPrinted) {
  // The run stops in the middle of the word, so the typed text can be seen on the screen before
  // Enter ends the line.
  terminal_.Type("1Mid");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded(Framed("YOU CAN START NOW. MAKE SURE THAT YOUR PRINTER IS ON LINE.")));
  EXPECT_EQ(Row(7), Padded(Framed(" <<<< Press ENTER after each line. >>>> ")));
  EXPECT_EQ(Row(10), Padded(" Mid"));
  EXPECT_EQ(TextColourAt(4, 6), Red);
  // The last characters of both notices: 58 from column 4 end at column 61, and 40 end at column
  // 43.
  EXPECT_EQ(TextColourAt(61, 6), Red);
  EXPECT_EQ(TextColourAt(4, 7), Brown);
  EXPECT_EQ(TextColourAt(43, 7), Brown);
  EXPECT_EQ(TextColourAt(2, 10), DarkGrey);
  EXPECT_EQ(console_.screen().column(), 5);
  EXPECT_EQ(console_.screen().row(), 10);
  EXPECT_EQ(printer_.writes(), 0) << "nothing is printed while typing";

  terminal_.Type("1Midterm test\r");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "Midterm test\r\n");
  // With a single line no prompt for a further line ever replaces the notice on row 7.
  EXPECT_EQ(Row(7), Padded(Framed(" <<<< Press ENTER after each line. >>>> ")));
}

TEST_F(HeaderMakerTest, NineLinesEachPromptedOnRowSevenAndPrintedInOrder) {
  std::string typed;
  for (int k = 2; k <= 9; ++k) {
    typed += "Line " + std::to_string(k - 1) + "\r";
    terminal_.Type("9" + typed);
    ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey) << k;
    EXPECT_EQ(Row(7), Padded(Framed(kPrompts[k - 2]))) << k << "\n" << ScreenDump();
    EXPECT_EQ(TextColourAt(4, 7), DarkGrey) << k;
    EXPECT_EQ(TextColourAt(3 + static_cast<int>(std::string(kPrompts[k - 2]).size()), 7), DarkGrey) << k;
    for (int line = 1; line < k; ++line) {
      EXPECT_EQ(Row(9 + line), Padded(" Line " + std::to_string(line))) << k << " " << line;
    }
    // Line k is typed on row 9 + k from column 2, so the ninth lands on row 18, just above the
    // rule on row 19.
    EXPECT_EQ(console_.screen().column(), 2) << k;
    EXPECT_EQ(console_.screen().row(), 9 + k) << k;
  }
  EXPECT_EQ(printer_.writes(), 0);

  // After the loop the script holds eight lines; the ninth completes the heading and sets off the
  // printing.
  terminal_.Type("9" + typed + "Line 9\r");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  std::string printed;
  for (int line = 1; line <= 9; ++line) printed += "Line " + std::to_string(line) + "\r\n";
  EXPECT_EQ(printer_.bytes(), printed);
}

TEST_F(HeaderMakerTest, TypingStopsAt79CharactersAndTheLinePrintsAsTyped) {
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred.push_back(static_cast<char>('A' + i % 26));
  terminal_.Type("2" + hundred);
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey);
  // The blank in column 1 and 79 characters fill the row exactly. Row 19 keeping its rule shows
  // that the full row did not scroll the screen.
  EXPECT_EQ(Row(10), " " + hundred.substr(0, 79));
  EXPECT_EQ(Row(11), Padded("")) << "the line does not wrap";
  EXPECT_EQ(Row(19), "  " + std::string(76, '=') + "  ");

  // The 21 characters too many are dropped, but the Enter after them still ends the line, so
  // "second" is typed on its own line.
  terminal_.Type("2" + hundred + "\r" + "second\r");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), hundred.substr(0, 79) + "\r\nsecond\r\n");
}

TEST_F(HeaderMakerTest, OfflinePrinterRetriesAnEmptyFirstLineThenPrintsTheRest) {
  // Each refusal costs one key at the printer prompt. The first run uses up one of the two and
  // stops there for want of a key.
  printer_.RefuseNext(2);
  terminal_.Type("3\rsecond\rthird\r");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(6), Padded(" Did you turn on your printer? I do not think that your printer is on line."));
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... "));
  EXPECT_EQ(TextColourAt(2, 6), DarkGrey);
  EXPECT_EQ(TextColourAt(2, 8), DarkGrey);
  for (int row : {1, 2, 10, 24}) EXPECT_EQ(Row(row), Padded("")) << "the prompt cleared the screen, row " << row;

  // This adds to the refusal left over from the first run. The second run therefore meets two,
  // which is why two blanks follow the third line.
  printer_.RefuseNext(1);
  terminal_.Type("3\rsecond\rthird\r  ");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  EXPECT_TRUE(terminal_.scriptDone());
  // An empty heading line still prints as a line end of its own; it is not skipped.
  EXPECT_EQ(printer_.bytes(), "\r\nsecond\r\nthird\r\n");
  EXPECT_EQ(printer_.refused(), 3);
  EXPECT_EQ(printer_.writes(), 3 + 3) << "line 1 accepted once, then lines 2 and 3";
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... ")) << "not drawn again";
}

// A printer file on a nearly full disk takes part of the line, then fails:
// once the printer is ready, the rest of that line follows, never the line
// again.
TEST_F(HeaderMakerTest, ALineThePrinterTookInPartIsFinishedNotPrintedTwice) {
  // Of the first line the printer takes 6 bytes, "Headin", then 3 more, "g l", and after the
  // second key the remaining "ine one here" with its line end. Sending the whole line again would
  // repeat the bytes already taken.
  printer_.RefuseNext(1, 159, 6);
  printer_.RefuseNext(1, 159, 3);
  terminal_.Type("2Heading line one here\rsecond\r  ");
  ASSERT_EQ(RunHeaderMaker().kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "Heading line one here\r\nsecond\r\n");
  EXPECT_EQ(printer_.refused(), 2);
}

// A printer that takes the first write only.
class FirstWriteOnly final : public Printer {
 public:
  // Refused calls are counted too. `taken` is set before either return, so a refusal reports that
  // no byte was accepted.
  int Write(std::string_view bytes, std::size_t& taken) override {
    taken = 0;
    if (writes_++ > 0) return 159;
    taken = bytes.size();
    bytes_.append(bytes);
    return 0;
  }
  std::string bytes_;
  int writes_ = 0;
};

TEST_F(HeaderMakerTest, LinesAfterTheFirstAreNotTested) {
  FirstWriteOnly printer;
  // HeaderMaker gets this console instead of the one Run passes, so that its output goes to the
  // local printer while the keys still come from the shared script.
  Console console(terminal_, printer);
  terminal_.Type("3one\rtwo\rthree\r");
  RunResult r = Run([&](Console&) { HeaderMaker(console); });
  // A prompt to try again would stop the run as WaitingForKey, as no key is left. A refusal on the
  // second line instead ends the program with the printer's code, and the third line is never
  // tried.
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 159);
  EXPECT_EQ(r.message, "Runtime error 159 at PrinterChannel.Write.");
  EXPECT_EQ(printer.bytes_, "one\r\n");
  EXPECT_EQ(printer.writes_, 2);
}

}  // namespace
}  // namespace morva::test
