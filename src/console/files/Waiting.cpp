/*
 * Sends waits and clock readings to the watcher when one is set, otherwise to the system, so that
 * both follow the same time.
 */
#include "console/files/Waiting.h"

#include <time.h>

namespace morva {
namespace {
WaitWatcher* gWatcher = nullptr;
}  // namespace

WaitWatcher* SetWaitWatcher(WaitWatcher* watcher) {
  WaitWatcher* previous = gWatcher;
  gWatcher = watcher;
  return previous;
}

void WaitAWhile(int ms) {
  if (gWatcher != nullptr) {
    gWatcher->Wait(ms);
    return;
  }
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep refuses a billion or more.
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&ts, nullptr);
}

std::int64_t WaitClockMs() {
  if (gWatcher != nullptr) return gWatcher->NowMs();
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace morva
