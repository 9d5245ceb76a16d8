#include <gtest/gtest.h>

#include "console/keyboard/KeyDecoder.h"

namespace morva {
namespace {

std::vector<KeyEvent> Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  std::vector<KeyEvent> out;
  decoder.Feed(bytes, 0, out);
  decoder.Tick(KeyDecoder::kEscapeWaitMs, out);
  return out;
}

KeyEvent C(std::uint8_t c) { return KeyEvent::Character(c); }
KeyEvent S(std::uint8_t s) { return KeyEvent::Scan(s); }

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
    Sequence{"no CP437 form", "\xe2\x82\xac" "a", {C('a')}},  // the euro sign
    Sequence{"broken UTF-8", "\xc3" "a\x80", {C('a')}}),
    [](const auto& info) {
      std::string n = info.param.terminal;
      for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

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

TEST(KeyDecoder, EscSettlesAsEscAfterItsWait) {
  KeyDecoder decoder;
  std::vector<KeyEvent> out;
  decoder.Feed(0x1b, 0, out);
  decoder.Tick(KeyDecoder::kEscapeWaitMs, out);
  decoder.Feed('x', 500, out);
  EXPECT_EQ(out, (std::vector<KeyEvent>{C(27), C('x')}));
}

TEST(KeyDecoder, EightBitTerminalTakesBytesAsLatin1) {
  EXPECT_EQ(Decode("\xe9", false), std::vector<KeyEvent>{C(0x82)});
}

}  // namespace
}  // namespace morva
