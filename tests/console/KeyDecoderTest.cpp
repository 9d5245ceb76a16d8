/*
 * Feeds terminal bytes to a KeyDecoder and compares the key events it appends to a vector. Feed
 * delivers what the bytes so far settle and holds back an unfinished sequence; Tick settles a held
 * one once kEscapeWaitMs has passed, and MsUntilDeadline gives the time left, or -1 when nothing
 * is waiting. Times are plain arguments, so no test has to sleep. Tables cover whole sequences,
 * single tests the timing.
 */
#include <gtest/gtest.h>

#include "console/keyboard/KeyDecoder.h"

namespace morva {
namespace {

// Feeds the bytes at time 0 and ticks once at the deadline, so a trailing Esc or half character is
// settled before the events are compared.
std::vector<KeyEvent> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<KeyEvent> out;
  decoder.Feed(bytes, 0, out);
  decoder.Tick(KeyDecoder::kEscapeWaitMs, out);
  return out;
}

// Three kinds of event keep the tables short: C holds a CP437 byte, S a scan code, and T a Unicode
// code point for a character that has no CP437 byte to give. So é is C(0x82), but the euro sign is
// T(0x20AC).
KeyEvent C(std::uint8_t c) { return KeyEvent::Character(c); }
KeyEvent S(std::uint8_t s) { return KeyEvent::Scan(s); }
KeyEvent T(char32_t c) { return KeyEvent::Typed(c); }

struct Sequence {
  const char* terminal;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

class TerminalSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(TerminalSequences, DecodeToDosKeys) {
  const Sequence& s = GetParam();
  EXPECT_EQ(Decode(s.bytes), s.keys) << s.terminal;
}

// Shift and Ctrl on a function or cursor key are dropped: \x1b[1;2P gives the same S(59) as
// \x1bOP. Esc before a letter or digit is one Alt key, whatever the letter's case, but before a
// symbol or another Esc it stays a key of its own. Ctrl-space needs std::string(1, '\0'), as the
// literal "\0" would become an empty string. In the broken UTF-8 the 'a' cuts off the character
// begun by 0xC3; it is replaced by 0xFFFD and the 'a' still counts.
INSTANTIATE_TEST_SUITE_P(Keys, TerminalSequences, ::testing::Values(
    // plain keys
    Sequence{"letters", "aZ5 ", {C('a'), C('Z'), C('5'), C(' ')}},
    Sequence{"enter", "\r", {C(13)}},
    Sequence{"backspace as DEL", "\x7f", {C(8)}},
    Sequence{"backspace as BS", "\b", {C(8)}},
    Sequence{"tab", "\t", {C(9)}},
    Sequence{"ctrl keys of the line editor", "\x01\x04\x06\x13", {C(1), C(4), C(6), C(19)}},
    Sequence{"ctrl-z", "\x1a", {C(26)}},
    Sequence{"ctrl-c is the break key", "\x03", {KeyEvent{KeyEvent::Break, 0}}},
    Sequence{"lone esc", "\x1b", {C(27)}},
    Sequence{"esc esc", "\x1b\x1b", {C(27), C(27)}},
    Sequence{"ctrl-space", std::string(1, '\0'), {S(3)}},
    // xterm, normal and application cursor modes
    Sequence{"xterm up", "\x1b[A", {S(72)}},
    Sequence{"xterm down", "\x1b[B", {S(80)}},
    Sequence{"xterm right", "\x1b[C", {S(77)}},
    Sequence{"xterm left", "\x1b[D", {S(75)}},
    Sequence{"xterm app up", "\x1bOA", {S(72)}},
    Sequence{"xterm home", "\x1b[H", {S(71)}},
    Sequence{"xterm end", "\x1b[F", {S(79)}},
    Sequence{"xterm app home", "\x1bOH", {S(71)}},
    Sequence{"xterm F1", "\x1bOP", {S(59)}},
    Sequence{"xterm F4", "\x1bOS", {S(62)}},
    Sequence{"xterm F5", "\x1b[15~", {S(63)}},
    Sequence{"xterm F6", "\x1b[17~", {S(64)}},
    Sequence{"xterm F10", "\x1b[21~", {S(68)}},
    Sequence{"xterm F12", "\x1b[24~", {S(134)}},
    Sequence{"xterm shift-F1", "\x1b[1;2P", {S(59)}},
    Sequence{"xterm ctrl-up", "\x1b[1;5A", {S(72)}},
    Sequence{"insert", "\x1b[2~", {S(82)}},
    Sequence{"delete", "\x1b[3~", {S(83)}},
    Sequence{"page up", "\x1b[5~", {S(73)}},
    Sequence{"page down", "\x1b[6~", {S(81)}},
    Sequence{"shift-tab", "\x1b[Z", {S(15)}},
    Sequence{"keypad enter", "\x1bOM", {C(13)}},
    Sequence{"keypad digit", "\x1bOq", {C('1')}},
    // tmux and screen
    Sequence{"tmux home", "\x1b[1~", {S(71)}},
    Sequence{"tmux end", "\x1b[4~", {S(79)}},
    // rxvt
    Sequence{"rxvt home", "\x1b[7~", {S(71)}},
    Sequence{"rxvt end", "\x1b[8~", {S(79)}},
    Sequence{"rxvt F1", "\x1b[11~", {S(59)}},
    Sequence{"rxvt shift F1", "\x1b[11$", {S(59)}},
    // the Linux console
    Sequence{"linux F1", "\x1b[[A", {S(59)}},
    Sequence{"linux F5", "\x1b[[E", {S(63)}},
    Sequence{"linux home", "\x1b[1~", {S(71)}},
    // Alt combinations
    Sequence{"alt-n", "\x1bn", {S(49)}},
    Sequence{"alt-N", "\x1bN", {S(49)}},
    Sequence{"alt-q", "\x1bq", {S(16)}},
    Sequence{"alt-m", "\x1bm", {S(50)}},
    Sequence{"alt-1", "\x1b" "1", {S(120)}},
    Sequence{"alt-0", "\x1b" "0", {S(129)}},
    Sequence{"esc then a symbol", "\x1b;", {C(27), C(';')}},
    // what is not a key
    Sequence{"focus report", "\x1b[I", {}},
    Sequence{"mouse report", "\x1b[<0;10;5M", {}},
    Sequence{"unknown tilde", "\x1b[99~", {}},
    // UTF-8 to CP437
    Sequence{"accented letters", "\xc3\xa9\xc3\xbc", {C(0x82), C(0x81)}},
    Sequence{"pound and sharp s", "\xc2\xa3\xc3\x9f", {C(0x9C), C(0xE1)}},
    Sequence{"no CP437 form", "\xe2\x82\xac" "a", {T(0x20AC), C('a')}},  // the euro sign
    Sequence{"broken UTF-8", "\xc3" "a\x80", {T(0xFFFD), C('a'), T(0xFFFD)}}),
    [](const auto& info) {
      std::string n = info.param.terminal;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The Esc of time 100 is still held one millisecond before its deadline. The two bytes that follow
// turn it into a single Up key, with no Esc event left over, and the deadline is gone.
TEST(KeyDecoder, LoneEscWaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed(0x1b, 100, out);
  decoder.Tick(100 + KeyDecoder::kEscapeWaitMs - 1, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(decoder.MsUntilDeadline(100), KeyDecoder::kEscapeWaitMs);
  decoder.Feed('[', 120, out);
  decoder.Feed('A', 121, out);
  EXPECT_EQ(out, std::vector<KeyEvent>{S(72)});
  EXPECT_EQ(decoder.MsUntilDeadline(121), -1);
}

// The wait is over at exactly kEscapeWaitMs, not one later. The x then stands alone and isn't
// joined to the Esc as an Alt key.
TEST(KeyDecoder, EscSettlesAsEscAfterItsWait) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed(0x1b, 0, out);
  decoder.Tick(KeyDecoder::kEscapeWaitMs, out);
  decoder.Feed('x', 500, out);
  EXPECT_EQ(out, (std::vector<KeyEvent>{C(27), C('x')}));
}

// Typed characters under a UTF-8 locale and under one that is not (LANG=C),
// where a terminal may send UTF-8 or Latin-1.
struct Typing {
  const char* what;
  std::string bytes;
  std::vector<KeyEvent> utf8, eightBit;
};

class TypedCharacters : public ::testing::TestWithParam<Typing> {};

TEST_P(TypedCharacters, DecodeUnderEitherLocale) {
  const Typing& t = GetParam();
  EXPECT_EQ(Decode(t.bytes, true), t.utf8) << t.what << ", UTF-8 locale";
  EXPECT_EQ(Decode(t.bytes, false), t.eightBit) << t.what << ", LANG=C";
}

// Without a UTF-8 locale, bytes that fail as UTF-8 are taken one by one as Latin-1. In \xe9\xbb
// followed by x, the first two could begin a three-byte character until the x arrives: the UTF-8
// side gives one 0xFFFD for both, the other side é and » as 0x82 and 0xAF. Mind the two meanings
// of 0x85: C(0x85) is the CP437 à, T(0x85) the control character U+0085.
INSTANTIATE_TEST_SUITE_P(Keys, TypedCharacters, ::testing::Values(
    Typing{"e acute and sharp s", "\xc3\xa9\xc3\x9f", {C(0x82), C(0xE1)}, {C(0x82), C(0xE1)}},
    Typing{"box drawing", "\xe2\x95\x94", {C(0xC9)}, {C(0xC9)}},
    Typing{"characters CP437 lacks", "\xe2\x82\xac\xe2\x80\x99\xf0\x9f\x98\x80",
           {T(0x20AC), T(0x2019), T(0x1F600)}, {T(0x20AC), T(0x2019), T(0x1F600)}},
    Typing{"glyphs whose bytes are control codes", "\xe2\x98\xba\xe2\x8c\x82", {T(0x263A), T(0x2302)},
           {T(0x263A), T(0x2302)}},
    Typing{"a combining accent", "e\xcc\x81", {C('e'), T(0x0301)}, {C('e'), T(0x0301)}},
    Typing{"Latin-1 letters", "\xe9t\xe9", {T(0xFFFD), C('t')}, {C(0x82), C('t'), C(0x82)}},
    Typing{"a Latin-1 lead byte waits for its wait", "\xe9", {}, {C(0x82)}},
    Typing{"Latin-1 bytes that only look like a start", "\xe9\xbb" "x", {T(0xFFFD), C('x')},
           {C(0x82), C(0xAF), C('x')}},
    Typing{"Latin-1 pound, and a C1 control", "\xa3\x85", {T(0xFFFD), T(0xFFFD)}, {C(0x9C), T(0x85)}},
    Typing{"an overlong form", "\xe0\x80\x80", {T(0xFFFD)}, {C(0x85), T(0x80), T(0x80)}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The same two bytes are sent twice. 50 ms apart they make one é; with a full wait after each they
// become U+00C3 and U+00A9, which have no CP437 byte and so arrive as typed code points. The
// vector isn't cleared in between, hence the leading 0x82 in the last comparison.
TEST(KeyDecoder, EightBitTerminalSettlesAnUnfinishedSequenceAsLatin1AfterTheWait) {
  KeyDecoder decoder(false);
  std::vector<KeyEvent> out;
  decoder.Feed(0xc3, 100, out);
  EXPECT_EQ(decoder.MsUntilDeadline(100), KeyDecoder::kEscapeWaitMs);
  decoder.Tick(100 + KeyDecoder::kEscapeWaitMs - 1, out);
  decoder.Feed(0xa9, 150, out);
  EXPECT_EQ(out, std::vector<KeyEvent>{C(0x82)}) << "both bytes in time: UTF-8";
  decoder.Feed(0xc3, 200, out);
  decoder.Tick(200 + KeyDecoder::kEscapeWaitMs, out);
  decoder.Feed(0xa9, 300, out);
  decoder.Tick(300 + KeyDecoder::kEscapeWaitMs, out);
  EXPECT_EQ(out, (std::vector<KeyEvent>{C(0x82), T(0xC3), T(0xA9)})) << "apart: two Latin-1 characters";
  EXPECT_EQ(KeyDecoder(true).MsUntilDeadline(0), -1);
}

}  // namespace
}  // namespace morva
