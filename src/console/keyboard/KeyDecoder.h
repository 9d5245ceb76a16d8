#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/keyboard/KeyEvent.h"

namespace morva {

// Turns the bytes a terminal sends into DOS keys. Pure: bytes and the time
// they arrived go in, keys come out, so tables of real terminals' sequences
// test it without a terminal.
//
// Characters come as UTF-8. A terminal in a locale that is not UTF-8 (LANG=C
// over ssh, in a container) often sends UTF-8 all the same, so there too a
// well-formed sequence is one character; any other byte above 127 is taken
// as a Latin-1 character, and a sequence still unfinished after the Esc wait
// as the Latin-1 characters of its bytes. In a UTF-8 locale malformed bytes
// come as U+FFFD, which the typing rules refuse.
class KeyDecoder {
 public:
  // How long an Esc may wait for the rest of a sequence before it counts as
  // the Esc key itself; in a locale that is not UTF-8, how long the start of
  // a UTF-8 sequence waits for its rest.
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
  void Unfinished(std::vector<KeyEvent>& out);
  void Reset() { state_ = State::Ground; params_.clear(); }
  bool Waits() const { return state_ != State::Ground && (state_ != State::Utf8 || !utf8_); }

  bool utf8_;
  State state_ = State::Ground;
  std::string params_;
  std::int64_t waitingSince_ = 0;  // of an Esc, or of an unfinished sequence
  // A UTF-8 sequence as its bytes arrive, decoded once it is whole.
  char sequence_[4] = {};
  int sequenceHave_ = 0;
  int sequenceLength_ = 0;
};

}  // namespace morva
