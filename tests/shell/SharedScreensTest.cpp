/*
 * Calls the screens and helpers shared by several functions directly, without going through a
 * menu. Each test sets the colours a caller would leave behind, since some of these screens write
 * in the colour in effect and others choose their own. Screens that wait for a key are examined by
 * letting the script run dry, which freezes them; a further run with a key then shows how they
 * return. The printing helpers are driven by a printer told to refuse a given number of writes, so
 * prompts, attempts and printed bytes can be counted separately.
 */
#include "shell/SharedScreens.h"

#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

class SharedScreensTest : public ConsoleTest {
 protected:
  // The light grey background and a text colour, as a function leaves them.
  void Colours(int text) {
    console_.SetBackground(LightGrey);
    console_.SetTextColour(text);
  }
};

TEST_F(SharedScreensTest, NoDataScreenRowsColoursAndCursorThenAnyKey) {
  Colours(Cyan);
  // No key is scripted, so the run stops in the pause and the screen can be read as the user would
  // see it.
  ASSERT_EQ(Run([](Console& c) { ShowNoDataScreen(c); }).kind, RunResult::WaitingForKey);
  const char* rows[] = {
      "", "", "",
      "                                    CAUTION   ",
      "                                   =========  ",
      "", "",
      "               No data had been entered into the MORVA before! ",
      "",
      "               Please press any key to continue. ",
      "",
      "               We suggest you to exit to DOS and type README",
      "",
      "               (then press Enter) to read the user guide first!!! ",
  };
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << ScreenDump();
  for (int row = 15; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
  // The columns follow from the leading blanks: 36 before CAUTION put its first letter in column
  // 37, and 35 before the underline put that in column 36.
  EXPECT_EQ(TextColourAt(37, 4), Red);
  EXPECT_EQ(TextColourAt(36, 5), Red);
  EXPECT_EQ(TextColourAt(16, 8), Blue);
  EXPECT_EQ(TextColourAt(16, 14), Blue);
  EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
  EXPECT_EQ(console_.screen().column(), 1);
  EXPECT_EQ(console_.screen().row(), 15);

  // The second run draws the screen again and this time finds the key that ends it.
  terminal_.Type(" ");
  ASSERT_EQ(Run([](Console& c) { ShowNoDataScreen(c); }).kind, RunResult::Returned);
  EXPECT_EQ(console_.screen().textColour(), Blue) << "the colour stays blue";
}

TEST_F(SharedScreensTest, AFunctionKeyEndsThePauseAndLeavesItsCodeForTheNextRead) {
  Colours(Cyan);
  terminal_.Extended(59);  // F1: 0, then ';'
  std::uint8_t next = 0;
  ASSERT_EQ(Run([&](Console& c) {
              ShowNoDataScreen(c);
              // The pause consumes just the 0. A caller that reads a key next therefore gets 59,
              // which looks like a typed semicolon.
              next = c.ReadKey();
            }).kind,
            RunResult::Returned);
  EXPECT_EQ(next, 59);
}

TEST_F(SharedScreensTest, PrinterOfflinePromptInBothFormsInTheColourInEffect) {
  struct Case {
    OfflineForm form;
    int colour;
    const char* row8;
  };
  // The two forms run under different colours, so a prompt with a fixed colour of its own would
  // fail in one of them.
  for (const Case& c : {Case{OfflineForm::Retry, Yellow, " Please check your printer. Press any key to print... "},
                        Case{OfflineForm::Abort, Cyan,
                             " Please check your printer and start again. Press any key ... "}}) {
    Colours(c.colour);
    // Puts text on the screen first; the blank rows expected below then prove that the prompt
    // clears it.
    console_.WriteLine("left over");
    ASSERT_EQ(Run([&](Console& con) { ShowPrinterOfflinePrompt(con, c.form); }).kind, RunResult::WaitingForKey);
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(Row(row), Padded("")) << row;
    EXPECT_EQ(Row(6), Padded(" Did you turn on your printer? I do not think that your printer is on line."));
    EXPECT_EQ(Row(7), Padded(""));
    EXPECT_EQ(Row(8), Padded(c.row8));
    EXPECT_EQ(Row(9), Padded(""));
    EXPECT_EQ(TextColourAt(2, 6), c.colour);
    EXPECT_EQ(TextColourAt(2, 8), c.colour);
    EXPECT_EQ(BackgroundAt(2, 8), LightGrey);
    EXPECT_EQ(console_.screen().column(), 1);
    EXPECT_EQ(console_.screen().row(), 9);
    EXPECT_EQ(console_.screen().textColour(), c.colour);
  }
}

struct EntryCase {
  const char* typed;
  // What ReadNumber delivers, also for a refused entry, where it is 0.
  std::int16_t value;
  std::int16_t status;
};

class IntegerEntryCheck : public SharedScreensTest, public ::testing::WithParamInterface<EntryCase> {};

// Reads a number and hands its error to CheckIntegerEntry, as a caller would. The script holds
// exactly the keys the case needs, so a message shown for a good number would run out of keys, and
// one missing for a bad number would leave a key over.
TEST_P(IntegerEntryCheck, GivesStatusAndShowsTheMessageOnlyForAnInvalidNumber) {
  const EntryCase& c = GetParam();
  Colours(Yellow);
  console_.WriteLine("How many?");
  terminal_.Type(c.typed);
  terminal_.Type("\r");
  if (c.status == kRefused) terminal_.Type("\r");  // the key the message waits for
  // No case expects -1, so a value that was not stored shows up.
  std::int16_t value = -1, status = 0;
  ASSERT_EQ(Run([&](Console& con) {
              const Io<std::int16_t> number = con.ReadNumber();
              value = number.value;
              CheckIntegerEntry(con, number.error, status);
            }).kind,
            RunResult::Returned)
      << c.typed;
  EXPECT_EQ(status, c.status) << c.typed;
  EXPECT_EQ(value, c.value) << c.typed;
  EXPECT_TRUE(terminal_.scriptDone()) << c.typed;
  // An accepted entry must leave the screen alone, so the question written before it is still on
  // row 1.
  if (c.status == kAccepted) {
    EXPECT_EQ(Row(1), Padded("How many?")) << "nothing shown for " << c.typed;
    EXPECT_EQ(Row(5), Padded("")) << c.typed;
    return;
  }
  const std::string ruler = "          " + std::string(44, '-') + "  ";
  // Four blank rows come first: the message clears the screen and starts on row 5. The last of its
  // lines ends on row 12, which leaves the cursor on row 13.
  const std::string rows[] = {
      "", "", "", "", ruler, "                Please enter an integer value!!!       ", "",
      "                Press any key to continue... ", ruler, "", "", "", ""};
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << c.typed << "\n" << ScreenDump();
  EXPECT_EQ(TextColourAt(11, 5), Yellow) << "written in the colour in effect";
  EXPECT_EQ(TextColourAt(17, 6), Yellow);
  EXPECT_EQ(console_.screen().column(), 1);
  EXPECT_EQ(console_.screen().row(), 13);
}

// "$" introduces hexadecimal, so $1F is 16 + 15 = 31. 40000 exceeds the 16-bit range but is
// accepted and wraps to 40000 - 65536 = -25536, whereas 4294967296, which is 2 to the power 32, is
// refused. A sign without digits, a fraction and trailing letters are refused too.
INSTANTIATE_TEST_SUITE_P(Typed, IntegerEntryCheck, ::testing::Values(
    EntryCase{"12", 12, kAccepted},
    EntryCase{"-5", -5, kAccepted},
    EntryCase{"$1F", 31, kAccepted},
    EntryCase{"40000", -25536, kAccepted},
    EntryCase{"12a", 0, kRefused},
    EntryCase{"1.5", 0, kRefused},
    EntryCase{"+", 0, kRefused},
    EntryCase{"abc", 0, kRefused},
    EntryCase{"4294967296", 0, kRefused}));

TEST_F(SharedScreensTest, AfterAbcFiveIsRefusedTheRepeatedReadTakesTheFiveAtOnce) {
  Colours(Cyan);
  // The first read takes "abc" and leaves the rest of the line, " 5", in place. The message then
  // takes the x, and the second read finds the 5 without waiting for another line.
  terminal_.Type("abc 5\r");
  terminal_.Type("x");  // the key for the message
  std::int16_t first = -1, second = -1, firstStatus = 0, secondStatus = 0;
  ASSERT_EQ(Run([&](Console& c) {
              const Io<std::int16_t> one = c.ReadNumber();
              first = one.value;
              CheckIntegerEntry(c, one.error, firstStatus);
              const Io<std::int16_t> two = c.ReadNumber();
              second = two.value;
              CheckIntegerEntry(c, two.error, secondStatus);
            }).kind,
            RunResult::Returned);
  EXPECT_EQ(firstStatus, kRefused);
  EXPECT_EQ(secondStatus, kAccepted);
  EXPECT_EQ(second, 5);
  EXPECT_TRUE(terminal_.scriptDone()) << "no new line was waited for";
}

TEST_F(SharedScreensTest, InvalidValueBoxFillsRowsOneToTwentyFourAndWaitsWithoutReadingAKey) {
  Colours(Cyan);
  terminal_.Type("z");  // must stay unread
  std::uint8_t after = 0;
  ASSERT_EQ(Run([&](Console& c) {
              ShowInvalidValueBox(c);
              // Checked inside the run, right after the box returns, so the total covers the box's
              // own pauses, in milliseconds.
              EXPECT_EQ(terminal_.pausedMs(), 13250);
              // Reading here shows that the key typed before the box is still waiting and was
              // neither taken nor discarded.
              after = c.ReadKey();
            }).kind,
            RunResult::Returned);
  EXPECT_EQ(after, 'z') << "the box reads no key";

  const std::string inside77(77, ' ');
  // 25 blanks, the small box of 27 columns and another 25 blanks add up to the 77 columns inside
  // the frame.
  const std::string blanks25(25, ' ');
  // Counts bytes, so it suits ASCII text of at most 77 characters.
  auto framed = [](const std::string& text) { return "║" + text + std::string(77 - text.size(), ' ') + "║"; };
  const std::string rows[] = {
      "   ",
      "   ",
      "   ",
      "╔" + Glyphs("═", 77) + "╗",
      "║" + blanks25 + "┌" + Glyphs("─", 25) + "┐" + blanks25 + "║",
      "║" + blanks25 + "│" + "  " + "   C A U T I O N !" + std::string(5, ' ') + "│" + blanks25 + "║",
      "║" + blanks25 + "└" + Glyphs("─", 25) + "┘" + blanks25 + "║",
      "║" + inside77 + "║",
      framed("      YOU HAVE KEYED IN SOME INVALID VALUE(S)! IN THE FAST-PRINTING MODE,"),
      "║" + inside77 + "║",
      framed("      ONLY INTEGER VALUE IS VALID!!!"),
      "║" + inside77 + "║",
      framed("      FAST-PRINTING MODE CAN PERFORM WELL IF YOU USE IT CORRECTLY. SO,"),
      "║" + inside77 + "║",
      framed("      WE ARE NOW INVITING YOU TO READ THE USER GUIDE BY RETURNING TO"),
      "║" + inside77 + "║",
      framed("      DOS AND TYPE \"README\" (press enter)."),
      "║" + inside77 + "║",
      "║" + inside77 + "║",
      "╚" + Glyphs("═", 77) + "╝",
      "   ", "   ", "   ", "   ", "",
  };
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), Padded(rows[row - 1])) << row << "\n" << ScreenDump();

  EXPECT_EQ(TextColourAt(1, 4), Blue);
  EXPECT_EQ(TextColourAt(27, 6), Blue);
  EXPECT_EQ(TextColourAt(7, 9), Blue);
  EXPECT_EQ(TextColourAt(79, 20), Blue);
  // The border, 25 blanks, the box's edge and two blanks fill columns 1 to 29. The 18 characters
  // of the red text, leading blanks included, then take columns 30 to 47, and column 48 is blue
  // again.
  for (int column = 30; column <= 47; ++column) EXPECT_EQ(TextColourAt(column, 6), Red) << column;
  EXPECT_EQ(TextColourAt(48, 6), Blue);
  EXPECT_EQ(BackgroundAt(80, 25), LightGrey);
  // The cursor rests right behind the red text on row 6, not below the frame, so whatever a caller
  // writes next without moving it starts there.
  EXPECT_EQ(console_.screen().column(), 48);
  EXPECT_EQ(console_.screen().row(), 6);
}

TEST_F(SharedScreensTest, RetryLoopShowsThePromptAfterEachRefusalAndSendsTheLineOnceAccepted) {
  Colours(Cyan);
  // Two refusals but a single key: the first prompt is answered, the second attempt fails as well,
  // and the run stops at the second prompt.
  printer_.RefuseNext(2, 152);
  terminal_.Type("a");  // after the first refusal: only one key so far
  ASSERT_EQ(Run([](Console& c) { PrintUntilAccepted(c, "  "); }).kind, RunResult::WaitingForKey);
  EXPECT_EQ(Row(8), Padded(" Please check your printer. Press any key to print... ")) << "asked again";
  EXPECT_EQ(printer_.bytes(), "");
  // Refused attempts count as writes although they add no bytes.
  EXPECT_EQ(printer_.writes(), 2);
}

TEST_F(SharedScreensTest, RetryLoopEndsOnceThePrinterIsReady) {
  Colours(Cyan);
  printer_.RefuseNext(2, 159);
  // One key for each of the two refusals; the third attempt succeeds and asks for nothing. Enter
  // serves as well as a letter.
  terminal_.Type("a\r");
  ASSERT_EQ(Run([](Console& c) { PrintUntilAccepted(c, "  "); }).kind, RunResult::Returned);
  EXPECT_EQ(printer_.bytes(), "  \r\n") << "the line reaches the printer once";
  EXPECT_EQ(printer_.writes(), 3);
}

TEST_F(SharedScreensTest, AbortFormTellsTheCallerToEndAfterOneKey) {
  Colours(Cyan);
  // Starts as true, so the false expected below can only come from PrintOrAbort.
  bool printed = true;
  printer_.RefuseNext(1);
  terminal_.Type("k");
  ASSERT_EQ(Run([&](Console& c) { printed = PrintOrAbort(c, "heading"); }).kind, RunResult::Returned);
  EXPECT_FALSE(printed);
  EXPECT_EQ(Row(8), Padded(" Please check your printer and start again. Press any key ... "));
  EXPECT_EQ(printer_.bytes(), "");
  EXPECT_EQ(printer_.writes(), 1) << "not sent again";

  // The one refusal is used up and no key is scripted, so this call returns only if it prints
  // without a prompt. The bytes then hold the heading once, as the refused attempt left nothing
  // behind.
  ASSERT_EQ(Run([&](Console& c) { printed = PrintOrAbort(c, "heading"); }).kind, RunResult::Returned);
  EXPECT_TRUE(printed);
  EXPECT_EQ(printer_.bytes(), "heading\r\n");
}

}  // namespace
}  // namespace morva::test
