#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/Printer.h"
#include "console/screen/Terminal.h"

// The stand-ins for the terminal and the printer that the unit tests, the
// benchmarks and the fuzzers run the program's pieces on.
namespace morva::test {

// Raised when the program waits for a key and the script has none left: the
// test then looks at the screen as the user would see it, waiting.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the program waits for a key the script does not have") {}
};

// A terminal that plays a script of keys and keeps time by itself: pauses
// pass at once and are added up.
class ScriptedTerminal final : public Terminal {
 public:
  void Type(std::string_view chars);  // every byte a key; "\r" is Enter
  void Key(std::uint8_t c) { Push(KeyEvent::Character(c)); }
  void Extended(std::uint8_t scan) { Push(KeyEvent::Scan(scan)); }
  void Break() { Push({KeyEvent::Break, 0}); }
  void Push(const KeyEvent& event) { script_.push_back({event, false}); }
  bool scriptDone() const { return script_.empty(); }
  std::int64_t pausedMs() const { return now_; }

  // The bytes a UTF-8 terminal sends for the text, decoded as the program
  // decodes them: each key a read of its own, or all of them one read (a
  // paste, or a letter and its accent as an input method sends them).
  void TypeUtf8(std::string_view text, bool oneRead = false);
  int beeps() const { return beeps_; }

  void Present(const ScreenBuffer&) override {}
  void ReadInput(int timeoutMs, std::vector<KeyEvent>& out) override;
  std::int64_t NowMs() override { return now_; }
  void Beep() override { ++beeps_; }

 private:
  struct Scripted {
    KeyEvent key;
    bool withNext;  // comes in the same read as the key after it
  };
  std::deque<Scripted> script_;
  std::int64_t now_ = 0;
  int beeps_ = 0;
};

// A printer that keeps what it was sent and refuses writes on cue, taking
// the first `takenFirst` bytes of a refused write if told to.
class FakePrinter final : public Printer {
 public:
  int Write(std::string_view bytes, std::size_t& taken) override;
  void RefuseNext(int writes, int error = 152, std::size_t takenFirst = 0) {
    refusals_.insert(refusals_.end(), writes, Refusal{error, takenFirst});
  }
  const std::string& bytes() const { return bytes_; }
  int writes() const { return writes_; }
  int refused() const { return refused_; }

 private:
  struct Refusal {
    int error;
    std::size_t takenFirst;
  };
  std::string bytes_;
  std::deque<Refusal> refusals_;
  int writes_ = 0;
  int refused_ = 0;
};

}  // namespace morva::test
