#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/keyboard/KeyEvent.h"

namespace morva {

// Turns the bytes a terminal sends into DOS keys. Pure: bytes and the time
// they arrived go in, keys come out, so tables of real terminals' sequences
// test it without a terminal.
class KeyDecoder {
 public:
  // How long an Esc may wait for the rest of a sequence before it counts as
  // the Esc key itself.
  static constexpr std::int64_t kEscapeWaitMs = 60;

  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void Feed(std::uint8_t byte, std::int64_t nowMs, std::vector<KeyEvent>& out);
  void Feed(const std::string& bytes, std::int64_t nowMs, std::vector<KeyEvent>& out);

  // Settles a lone Esc once its wait is over.
  void Tick(std::int64_t nowMs, std::vector<KeyEvent>& out);

  // Milliseconds until Tick has something to settle; -1 when nothing waits.
  std::int64_t MsUntilDeadline(std::int64_t nowMs) const;

 private:
  enum class State : std::uint8_t { Ground, Escape, Csi, Ss3, LinuxFn, Utf8 };

  void Ground(std::uint8_t byte, std::int64_t nowMs, std::vector<KeyEvent>& out);
  void FinishCsi(std::uint8_t final, std::vector<KeyEvent>& out);
  void FinishSs3(std::uint8_t final, std::vector<KeyEvent>& out);
  void Reset() { state_ = State::Ground; params_.clear(); }

  bool utf8_;
  State state_ = State::Ground;
  std::string params_;
  std::int64_t escapeAt_ = 0;
  // A UTF-8 sequence as its bytes arrive, decoded once it is whole.
  char sequence_[4] = {};
  int sequenceHave_ = 0;
  int sequenceLength_ = 0;
};

}  // namespace morva
