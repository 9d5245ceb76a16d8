#pragma once

#include <cstdint>
#include <vector>

#include "console/keyboard/KeyEvent.h"
#include "console/screen/ScreenBuffer.h"

namespace morva {

// What the console needs of the real terminal: show the screen, deliver the
// keys. The program's own terminal and the unit tests' scripted one both
// stand behind it.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen; only what changed since the last call is sent.
  virtual void Present(const ScreenBuffer& screen) = 0;

  // Waits up to timeoutMs (-1: without limit, 0: not at all) for input and
  // appends what arrived. Returns with nothing appended when the time is up.
  virtual void ReadInput(int timeoutMs, std::vector<KeyEvent>& out) = 0;

  // A monotonic clock in milliseconds.
  virtual std::int64_t NowMs() = 0;

  // Sounds the bell: a typed character was refused.
  virtual void Beep() = 0;
};

}  // namespace morva
