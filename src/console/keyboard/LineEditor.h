#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen/ScreenBuffer.h"

namespace morva {

// The keyboard line as it is typed: each character echoed at the cursor,
// Backspace or Ctrl-S taking back the last, Esc or Ctrl-A the whole line,
// Ctrl-D and Ctrl-F bringing back the next character or the rest of the
// line typed before, Enter ending it.
class LineEditor {
 public:
  struct Key {
    std::uint8_t byte;
    bool extendedLead;  // the zero of a two-character key
  };
  // Where the keys come from and the echo goes.
  class Host {
   public:
    virtual ~Host() = default;
    virtual Key NextKey() = 0;               // waits, the screen shown first
    virtual void Echo(std::uint8_t c) = 0;   // written at the cursor
    virtual ScreenBuffer& EchoScreen() = 0;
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

  std::string previousLine_;  // for Ctrl-D and Ctrl-F
  std::vector<EchoCell> cells_;
};

}  // namespace morva
