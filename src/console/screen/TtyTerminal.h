#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/keyboard/KeyDecoder.h"
#include "console/screen/ScreenBuffer.h"
#include "console/screen/Terminal.h"

namespace morva {

// The real terminal: raw keyboard, the screen drawn through curses with
// only its changed cells sent, window size changes, and the signals that
// end the program (SIGINT as the break key, SIGTERM, SIGHUP).
class TtyTerminal final : public Terminal {
 public:
  // Whether standard input and output are a terminal to run on.
  static bool Available();

  TtyTerminal();  // std::runtime_error when the terminal cannot be used
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void Present(const ScreenBuffer& screen) override;
  void ReadInput(int timeoutMs, std::vector<KeyEvent>& out) override;
  std::int64_t NowMs() override;
  void Beep() override;

  // Restores the terminal and leaves the last screen on it, with the shell
  // prompt below its 25 rows (nothing is drawn when the terminal is gone).
  void Finish(const ScreenBuffer& last, bool terminalGone);

 private:
  void CheckSize();
  void DrawNotice();
  void DrawCell(int column, int row, const Cell& cell);
  static std::uint8_t FirstSeenColour(const ScreenBuffer& screen, int row);
  int PairFor(int fg, int bg);
  void DumpScreen(const ScreenBuffer& screen);
  void HandleSignals(std::vector<KeyEvent>& out);

  bool utf8_ = true;
  bool active_ = false;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  int colours_ = 0;
  KeyDecoder decoder_;
  std::vector<KeyEvent> held_;  // keys typed while the window is too small

  std::array<Cell, ScreenBuffer::kColumns * ScreenBuffer::kRows> shown_{};
  std::array<std::uint64_t, ScreenBuffer::kRows> shownVersions_{};
  bool shownValid_ = false;
  const ScreenBuffer* last_ = nullptr;
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
};

}  // namespace morva
