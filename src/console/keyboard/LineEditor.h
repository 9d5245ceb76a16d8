#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen/ScreenBuffer.h"

namespace morva {

// The keyboard line as it is typed: each character echoed at the cursor,
// Backspace or Ctrl-S taking back the last, Esc or Ctrl-A the whole line,
// Ctrl-D and Ctrl-F bringing back the next character or the rest of the
// line typed before, Enter ending it.
//
// A typed character that no key gives (KeyEvent::Text) goes by the typing
// rules (text/Typing.h): folded to its plain form, or composed with the
// character typed just before it, whose echo is then replaced; anything
// else, and a glyph whose byte is a control code, is refused with the bell.
// The line holds no control bytes.
class LineEditor {
 public:
  struct Key {
    std::uint8_t byte;
    bool extendedLead;       // the zero of a two-character key
    char32_t character = 0;  // a typed character that no key gives: byte is then 0
  };
  // Where the keys come from and the echo goes.
  class Host {
   public:
    virtual ~Host() = default;
    virtual Key NextKey() = 0;               // waits, the screen shown first
    virtual void Echo(std::uint8_t c) = 0;   // written at the cursor
    virtual ScreenBuffer& EchoScreen() = 0;
    virtual void Beep() = 0;                 // a typed character refused
  };

  // At most `limit` characters; further ones are not taken.
  std::string Edit(std::size_t limit, Host& host);

 private:
  struct EchoCell {
    int column, row;
    std::uint64_t scrolls;
  };
  void Echo(std::uint8_t c, Host& host);
  void Erase(Host& host);
  void ReplaceLast(std::uint8_t c, Host& host);
  bool Visible(const EchoCell& cell, Host& host, int& row) const;

  std::string previousLine_;  // for Ctrl-D and Ctrl-F
  std::vector<EchoCell> cells_;
};

// What a typed character that no key gives is at a single-key read: the
// character it folds to when that is one printable character (’ is ', – is
// -), else nothing (refused with the bell).
std::optional<std::uint8_t> SingleKeyFor(char32_t character);

}  // namespace morva
