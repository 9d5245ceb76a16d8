#pragma once

#include <cstdint>

namespace morva {

// How the program waits for something other than the keyboard: a lock held
// by another program, a printer that has not yet taken a line. The break
// key and the signals that end the program must act during such a wait as
// they do at a key read, so the console stands behind it while the menus
// run; without one (the commands beside the menus) a wait is a plain sleep.
class WaitWatcher {
 public:
  virtual ~WaitWatcher() = default;
  // Waits up to `ms` milliseconds (0: only looks); ends the program, by
  // throwing, on the break key or a signal.
  virtual void Wait(int ms) = 0;
  virtual std::int64_t NowMs() = 0;
};

// The watcher in effect (nullptr: plain sleeps); the previous one is returned.
WaitWatcher* SetWaitWatcher(WaitWatcher* watcher);
void WaitAWhile(int ms);
std::int64_t WaitClockMs();

}  // namespace morva
