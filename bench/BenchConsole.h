#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/screen/Terminal.h"

namespace morva::bench {

// A terminal whose keys are typed ahead from a script and whose screen is
// not shown, so that only the program's own work is timed.
class ScriptTerminal final : public Terminal {
 public:
  void Type(std::string_view keys) {
    for (char c : keys) script_.push_back(KeyEvent::Character(static_cast<std::uint8_t>(c)));
  }
  bool done() const { return script_.empty(); }

  void Present(const ScreenBuffer&) override {}
  void ReadInput(int timeoutMs, std::vector<KeyEvent>& out) override {
    if (!script_.empty()) {
      out.insert(out.end(), script_.begin(), script_.end());
      script_.clear();
      return;
    }
    // A wait for a key the script does not have would never end.
    if (timeoutMs < 0) throw std::runtime_error("the program waits for a key the script does not have");
  }
  std::int64_t NowMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

 private:
  std::vector<KeyEvent> script_;
};

}  // namespace morva::bench
