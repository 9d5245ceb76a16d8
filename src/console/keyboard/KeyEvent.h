#pragma once

#include <cstdint>

namespace morva {

// A key as the DOS keyboard delivers it: one character, or a two-character
// key (a zero, then the scan code). A Text is a typed character that no key
// of that keyboard gives: one CP437 lacks, one whose CP437 byte is a control
// code (a glyph such as ☺), a combining accent, or U+FFFD for bytes that
// are no character; the typing rules decide what it does. Break, Terminate
// and HangUp are not keys: they end the program (the break key; SIGTERM;
// the terminal closed or SIGHUP, after which nothing can be drawn).
struct KeyEvent {
  enum Kind : std::uint8_t { Char, Extended, Text, Break, Terminate, HangUp };
  Kind kind = Char;
  std::uint8_t code = 0;  // the character, the scan code, or the signal number
  char32_t character = 0;  // of a Text
  bool EndsProgram() const { return kind == Break || kind == Terminate || kind == HangUp; }

  static KeyEvent Character(std::uint8_t c) { return {Char, c}; }
  static KeyEvent Scan(std::uint8_t scan) { return {Extended, scan}; }
  static KeyEvent Typed(char32_t c) { return {Text, 0, c}; }
  bool operator==(const KeyEvent&) const = default;
};

// PC scan codes of the two-character keys the terminal can send.
namespace scan {
constexpr std::uint8_t F1 = 59, F10 = 68, F11 = 133, F12 = 134;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77;
constexpr std::uint8_t End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
constexpr std::uint8_t ShiftTab = 15, CtrlAt = 3;
constexpr std::uint8_t Alt1 = 120;  // Alt+1 .. Alt+9, Alt+0 are 120 .. 129
}  // namespace scan

}  // namespace morva
