/*
 * Plays scripted keys to the program and records what it prints. Keys wait in script_ until a
 * ReadInput with a negative timeout takes them; a read with a timeout leaves them there and moves
 * the clock on. Queued printer refusals are used up in order before writes succeed again.
 */
#include "support/ScriptedTerminal.h"

#include <algorithm>

#include "console/keyboard/KeyDecoder.h"

namespace morva::test {

void ScriptedTerminal::Type(std::string_view chars) {
  for (char c : chars) Key(static_cast<std::uint8_t>(c));
}

void ScriptedTerminal::TypeUtf8(std::string_view text, bool oneRead) {
  KeyDecoder decoder(true);
  std::vector<KeyEvent> keys;
  for (char c : text) decoder.Feed(static_cast<std::uint8_t>(c), now_, keys);
  // The last key goes unflagged, so a paste ends its own read and leaves later keys for the next
  // one.
  for (std::size_t i = 0; i < keys.size(); ++i) script_.push_back({keys[i], oneRead && i + 1 < keys.size()});
}

void ScriptedTerminal::ReadInput(int timeoutMs, std::vector<KeyEvent>& out) {
  if (timeoutMs >= 0) {
    now_ += timeoutMs;  // a pause or a look at the keyboard: no key comes
    return;
  }
  if (script_.empty()) throw ScriptExhausted{};
  bool more = true;
  while (more && !script_.empty()) {
    out.push_back(script_.front().key);
    more = script_.front().withNext;
    script_.pop_front();
  }
}

int FakePrinter::Write(std::string_view bytes, std::size_t& taken) {
  ++writes_;
  if (!refusals_.empty()) {
    const Refusal refusal = refusals_.front();
    refusals_.pop_front();
    ++refused_;
    // With takenFirst 5, a 3-byte write takes 3 and still returns its error.
    taken = std::min(refusal.takenFirst, bytes.size());
    bytes_.append(bytes.substr(0, taken));
    return refusal.error;
  }
  taken = bytes.size();
  bytes_.append(bytes);
  return 0;
}

}  // namespace morva::test
