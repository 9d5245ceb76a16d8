/*
 * Plays scripted keys to a Console and checks what its reads return, what they echo on the screen,
 * and the beeps and printer output. Keys are queued on terminal_ before Run, which calls the given
 * function with the console and reports whether it returned or ended the program. Reads share one
 * pending line: what a number or key read leaves over goes to the next read, of whatever kind.
 * scriptDone tells whether the queued keys have been used up.
 */
#include <gtest/gtest.h>

#include "text/WholeNumber.h"
#include "support/ScriptedConsole.h"

namespace morva::test {
namespace {

struct NumberCase {
  const char* typed;
  std::int16_t value;
  int result;
};

class NumberRead : public ConsoleTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRead, GivesValueAndIoResult) {
  const NumberCase& c = GetParam();
  terminal_.Type(c.typed);
  terminal_.Type("\r");
  // Starts with an error of -1, which no case expects, so a result that was never stored can't
  // pass.
  Io<std::int16_t> number{-1, -1};
  ASSERT_EQ(Run([&](Console& console) { number = console.ReadNumber(); }).kind, RunResult::Returned);
  EXPECT_EQ(number.value, c.value) << c.typed;
  EXPECT_EQ(number.error, c.result) << c.typed;
}

// The text is read as a 32-bit number and its low 16 bits are kept: 40000 becomes 40000 - 65536 =
// -25536, and 2147483647, whose low bits are all ones, becomes -1. Anything beyond 32 bits or with
// a stray character gives error 106 and the value 0. In the next to last case the 7 is the 33rd
// character and is ignored, leaving zeros.
INSTANTIATE_TEST_SUITE_P(Typed, NumberRead, ::testing::Values(
    NumberCase{"12", 12, 0},
    NumberCase{"-5", -5, 0},
    NumberCase{"+7", 7, 0},
    NumberCase{"$1F", 31, 0},
    NumberCase{"$1f", 31, 0},
    NumberCase{"-$10", -16, 0},
    NumberCase{"40000", -25536, 0},          // low 16 bits
    NumberCase{"65536", 0, 0},
    NumberCase{"2147483647", -1, 0},
    NumberCase{"-2147483648", 0, 0},
    NumberCase{"   42", 42, 0},
    NumberCase{"12a", 0, 106},
    NumberCase{"1.5", 0, 106},
    NumberCase{"+", 0, 106},
    NumberCase{"$", 0, 106},
    NumberCase{"abc", 0, 106},
    NumberCase{"2147483648", 0, 106},        // beyond 32 bits
    NumberCase{"-2147483649", 0, 106},
    NumberCase{"$80000000", 0, 106},
    NumberCase{"000000000000000000000000000000007", 0, 0},  // only 32 characters count
    NumberCase{"00000000000000000000000000000007", 7, 0}));

// One Enter serves two reads. The failed read uses up "abc" and no more, so the second finds " 5"
// waiting and needs no new line.
TEST_F(ConsoleTest, NumberReadLeavesRestOfLinePendingAndRetakesItAtOnce) {
  terminal_.Type("abc 5\r");
  std::int16_t first = -1, second = -1;
  ASSERT_EQ(Run([&](Console& c) {
              const Io<std::int16_t> abc = c.ReadNumber();
              EXPECT_EQ(abc.error, 106);
              first = abc.value;
              second = c.ReadNumber().value;
            }).kind,
            RunResult::Returned);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 5);
  EXPECT_TRUE(terminal_.scriptDone());
}

// Three Enters take the cursor from row 1 to row 4; the two empty lines give neither a value nor
// an error.
TEST_F(ConsoleTest, EmptyLinesAtNumberPromptOnlyMoveTheCursorDown) {
  terminal_.Type("\r\r7\r");
  std::int16_t value = 0;
  Run([&](Console& c) { value = c.ReadNumber().value; });
  EXPECT_EQ(value, 7);
  EXPECT_EQ(console_.screen().row(), 4);
}

struct LineCase {
  const char* name;
  std::string keys;
  std::string expected;
};

class LineEditor : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEditor, EditsTheTypedLine) {
  const LineCase& c = GetParam();
  terminal_.Type("hello\r");  // the previous line, for Ctrl-D and Ctrl-F
  terminal_.Type(c.keys);
  terminal_.Type("\r");
  std::string text;
  Run([&](Console& console) {
    console.ReadText(255, Console::LineRest::Discard);
    text = console.ReadText(255, Console::LineRest::Discard);
  });
  EXPECT_EQ(text, c.expected) << c.name;
  EXPECT_EQ(Row(2).substr(0, c.expected.size()), c.expected) << "echo of " << c.name;
  // Five blanks cover the longest text erased in the table, so a key that shortens the line
  // without clearing its echo fails here.
  EXPECT_EQ(Row(2).substr(c.expected.size(), 5), "     ") << "erased echo of " << c.name;
}

// Ctrl-D copies one character of the previous line and Ctrl-F the rest of it, both from the
// position reached so far: after "H", Ctrl-F adds "ello". Past the end of "hello" there is nothing
// to copy. Tab, Ctrl-Z and Ctrl-B leave no character. Literals are split after \x1b, \x01 and \x1a
// because a, b and c are hex digits.
INSTANTIATE_TEST_SUITE_P(Keys, LineEditor, ::testing::Values(
    LineCase{"plain", "abc", "abc"},
    LineCase{"backspace", "abcd\b", "abc"},
    LineCase{"ctrl-s", "abcd\x13", "abc"},
    LineCase{"backspace at start", "\bab", "ab"},
    LineCase{"esc", "xyz\x1b" "ab", "ab"},
    LineCase{"ctrl-a", "xyz\x01" "ab", "ab"},
    LineCase{"ctrl-d", "\x04\x04", "he"},
    LineCase{"ctrl-f", "H\x06", "Hello"},
    LineCase{"ctrl-f past end", "hello world\x06", "hello world"},
    LineCase{"other controls", "a\tb\x1a" "c\x02", "abc"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Characters that no key gives, typed or pasted: folded, composed or
// refused with the bell; each character a read of its own unless `oneRead`.
struct TypedText {
  const char* name;
  const char* typed;  // UTF-8, as the terminal sends it
  bool oneRead;
  std::string stored;  // the line, CP437
  int beeps;
};
// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const TypedText& c, std::ostream* out) { *out << c.name; }

class TypingOnTheLine : public ConsoleTest, public ::testing::WithParamInterface<TypedText> {};

TEST_P(TypingOnTheLine, FoldsComposesOrRefuses) {
  const TypedText& c = GetParam();
  terminal_.Type("hello\r");  // a line before, which an accent never reaches back to
  terminal_.TypeUtf8(c.typed, c.oneRead);
  terminal_.Type("\r");
  std::string text;
  Run([&](Console& console) {
    console.ReadText(255, Console::LineRest::Discard);
    text = console.ReadText(255, Console::LineRest::Discard);
  });
  EXPECT_EQ(text, c.stored) << c.name;
  EXPECT_EQ(RowBytes(2).substr(0, c.stored.size() + 1), c.stored + " ") << "echo of " << c.name;
  EXPECT_EQ(terminal_.beeps(), c.beeps) << c.name;
}

// An accent joins the letter typed just before it, even one already echoed. After a backspace it
// is refused although CP437 has an á, because the a left at the end wasn't the last thing typed. A
// second accent is refused and leaves the é as it is. Each refused character rings once: œ, € and
// the emoji make three.
INSTANTIATE_TEST_SUITE_P(Table, TypingOnTheLine, ::testing::Values(
    TypedText{"accents and box drawing CP437 holds", "Café ß ñ ╔═╗", false, "Caf\x82 \xE1 \xA4 \xC9\xCD\xBB", 0},
    TypedText{"quotes and dashes of a word processor", "“Deutsch” – l’été", true, "\"Deutsch\" - l'\x82t\x82", 0},
    TypedText{"ellipsis and arrow", "so… a→b", false, "so... a->b", 0},
    TypedText{"no-break spaces", "5\u00A0km\u202Fh", true, "5 km h", 0},
    TypedText{"accent after its echoed letter", "Cafe\u0301 Cre\u0300me", false, "Caf\x82 Cr\x8Ame", 0},
    TypedText{"accent with its letter in one read", "Cafe\u0301", true, "Caf\x82", 0},
    TypedText{"accent at the start", "\u0301a", false, "a", 1},
    TypedText{"accent on a letter CP437 has no form of", "x\u0301", false, "x", 1},
    TypedText{"accent after a backspace", "ab\b\u0301", false, "a", 1},
    TypedText{"second accent", "e\u0301\u0308", false, "\x82", 1},
    TypedText{"characters CP437 lacks", "“Deutsch” – cœur €5 😀", true, "\"Deutsch\" - cur 5 ", 3},
    TypedText{"glyphs whose bytes are control codes", "☺•⌂◙x", false, "x", 4},
    TypedText{"malformed bytes", "a\xC3" "b\xFF", true, "ab", 2}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The line takes 126 characters, so two places are left. The ellipsis needs three and is refused
// whole with a bell; the arrow fits as "->" and fills the line. After that é and € are dropped
// silently.
TEST_F(ConsoleTest, FoldIsTakenWholeOrRefusedButAFullLineTakesNothingWithoutABell) {
  terminal_.Type(std::string(124, 'x'));
  terminal_.TypeUtf8("…→é€\r");
  std::string text;
  Run([&](Console& c) { text = c.ReadText(255, Console::LineRest::Discard); });
  EXPECT_EQ(text, std::string(124, 'x') + "->");
  EXPECT_EQ(terminal_.beeps(), 1) << "only the ellipsis, which did not fit";
}

// The e is echoed in row 25 and the scroll moves it to row 24, so the accent must change the cell
// there and not at the row where typing began. Enter scrolls again, which puts the é in row 23 and
// the b in row 24.
TEST_F(ConsoleTest, ComposedLetterReplacesItsEchoAfterTheScreenScrolled) {
  terminal_.Type(std::string(79, 'a') + "e");  // the e in column 80 of row 25 scrolls the screen
  terminal_.TypeUtf8("\u0301b\r");
  std::string text;
  Run([&](Console& c) {
    c.MoveTo(1, 25);
    text = c.ReadText(255, Console::LineRest::Discard);
  });
  EXPECT_EQ(text, std::string(79, 'a') + "\x82" "b");
  // Enter scrolled once more.
  EXPECT_EQ(Row(23), std::string(79, 'a') + "é") << ScreenDump();
  EXPECT_EQ(Row(24), Padded("b"));
}

// At a single key: a character that folds to one is that key; any other is
// refused with the bell and the read waits on.
struct SingleKey {
  const char* typed;
  bool oneRead;
  std::vector<std::uint8_t> keys;  // what the reads give, "z" typed last
  int beeps;
};
void PrintTo(const SingleKey& c, std::ostream* out) { *out << c.typed; }

class SingleKeyRead : public ConsoleTest, public ::testing::WithParamInterface<SingleKey> {};

TEST_P(SingleKeyRead, TakesWhatFoldsToOneCharacter) {
  const SingleKey& c = GetParam();
  terminal_.TypeUtf8(c.typed, c.oneRead);
  // A refused character doesn't end ReadKey, so without this last key the read would have nothing
  // to return.
  terminal_.Type("z");
  std::vector<std::uint8_t> keys;
  Run([&](Console& console) {
    while (!terminal_.scriptDone()) keys.push_back(console.ReadKey());
  });
  EXPECT_EQ(keys, c.keys) << c.typed;
  EXPECT_EQ(terminal_.beeps(), c.beeps) << c.typed;
}

// The ellipsis and the arrow fold to more than one character and are refused like the euro sign.
// An accent composes if it comes in one read with its letter; otherwise the e has already been
// returned and the accent rings the bell.
INSTANTIATE_TEST_SUITE_P(Table, SingleKeyRead, ::testing::Values(
    SingleKey{"é’–", false, {0x82, '\'', '-', 'z'}, 0},
    SingleKey{"…→€☺", false, {'z'}, 4},
    SingleKey{"e\u0301", true, {0x82, 'z'}, 0},
    SingleKey{"e\u0301", false, {'e', 'z'}, 1}));

// Of 130 x's the last four are dropped. The backspace leaves 125, which makes room for the y.
TEST_F(ConsoleTest, LineHoldsAtMost126CharactersButEditingKeysStillAct) {
  terminal_.Type(std::string(130, 'x') + "\b" + "y\r");
  std::string text;
  Run([&](Console& c) { text = c.ReadText(255, Console::LineRest::Discard); });
  EXPECT_EQ(text, std::string(125, 'x') + "y");
}

TEST_F(ConsoleTest, FastPrintingBufferHolds798AndReplacingDiscardsPendingInput) {
  terminal_.Type("1 2 3\r");
  terminal_.Type(std::string(800, '9') + "\r");
  std::string text;
  Run([&](Console& c) {
    EXPECT_EQ(c.ReadNumber().value, 1);  // leaves " 2 3" pending
    c.SetLineBufferSize(Console::kFastPrintingLineBuffer);
    EXPECT_EQ(c.lineLimit(), 798u);
    text = c.ReadText(1000, Console::LineRest::Discard);
  });
  EXPECT_EQ(text, std::string(798, '9'));
}

// Keep leaves the unread part for the next read: " re" is taken first, then "st", then an empty
// text, and no read waits for a new line.
TEST_F(ConsoleTest, TextReadTakesRestOfLineAfterNumberAtOnce) {
  terminal_.Type("5 rest\r");
  std::string text;
  Run([&](Console& c) {
    EXPECT_EQ(c.ReadNumber().value, 5);
    text = c.ReadText(3, Console::LineRest::Keep);
    EXPECT_EQ(c.ReadText(10, Console::LineRest::Keep), "st");
    EXPECT_EQ(c.ReadText(10, Console::LineRest::Keep), "") << "at the line end: empty, no new line";
  });
  EXPECT_EQ(text, " re");
  EXPECT_TRUE(terminal_.scriptDone());
}

// Up arrives as two characters, 0 and 72, which is 'H'. Three key reads stop in the middle of the
// second Up, so the text read begins with its 'H'.
TEST_F(ConsoleTest, TwoCharacterKeyLeavesItsCodePendingForTheNextReadOfAnyKind) {
  terminal_.Extended(72);  // Up: 0, 'H'
  terminal_.Extended(72);
  terminal_.Type("\r");
  std::string text;
  Run([&](Console& c) {
    EXPECT_EQ(c.ReadKey(), 0);
    EXPECT_EQ(c.ReadKey(), 'H');
    EXPECT_EQ(c.ReadKey(), 0);
    text = c.ReadText(10, Console::LineRest::Discard);  // takes the pending 'H'
  });
  EXPECT_EQ(text, "H");
}

// Left has the code 75, the letter K; taken as text it would give "aKb".
TEST_F(ConsoleTest, CursorKeyTypedWholeOnALineIsNotACharacter) {
  terminal_.Type("a");
  terminal_.Extended(75);  // Left
  terminal_.Type("b\r");
  std::string text;
  Run([&](Console& c) { text = c.ReadText(10, Console::LineRest::Discard); });
  EXPECT_EQ(text, "ab");
}

// 81 characters from row 9 put one in row 10. The first backspace clears that one, the second must
// go back to column 80 of row 9.
TEST_F(ConsoleTest, BackspaceErasesEchoAcrossTheRowWrap) {
  terminal_.Type(std::string(81, 'q') + "\b\b\r");
  Run([&](Console& c) {
    c.MoveTo(1, 9);
    c.ReadText(255, Console::LineRest::Discard);
  });
  EXPECT_EQ(Row(9), std::string(79, 'q') + " ");
  EXPECT_EQ(Row(10), Padded(""));
}

TEST_F(ConsoleTest, BreakKeyEndsWith255AndCaretC) {
  terminal_.Type("ab");
  terminal_.Break();
  RunResult r = Run([&](Console& c) { c.ReadText(10, Console::LineRest::Discard); });
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(Row(1).substr(0, 5), "ab^C ") << "written at the cursor";
  EXPECT_EQ(console_.screen().row(), 2) << "then a line end";
}

TEST_F(ConsoleTest, PauseWaitsWithoutReadingKeys) {
  terminal_.Type("x");
  Run([&](Console& c) { c.Pause(13250); });
  EXPECT_EQ(terminal_.pausedMs(), 13250);
  EXPECT_FALSE(terminal_.scriptDone());
}

// PrintTested hands the printer's error to the caller and the run goes on, while the same refusal
// in Print ends the program with that code. A refused write leaves no bytes, so the two blanks
// appear once.
TEST_F(ConsoleTest, PrinterWritesTestedAndUntested) {
  printer_.RefuseNext(1, 159);
  Run([&](Console& c) {
    EXPECT_EQ(c.PrintTested("  "), 159);
    EXPECT_EQ(c.PrintTested("  "), 0);
    c.Print("line");
  });
  EXPECT_EQ(printer_.bytes(), "  \r\nline\r\n");
  printer_.RefuseNext(1, 160);
  RunResult r = Run([&](Console& c) { c.Print("x"); });
  EXPECT_EQ(r.kind, RunResult::Ended);
  EXPECT_EQ(r.exitCode, 160);
  EXPECT_EQ(r.message, "Runtime error 160 at PrinterChannel.Write.");
}

}  // namespace
}  // namespace morva::test
