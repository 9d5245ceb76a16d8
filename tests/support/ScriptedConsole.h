#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/printer/Printer.h"
#include "console/screen/Terminal.h"

namespace morva::test {

// Raised when the program waits for a key and the script has none left: the
// test then looks at the screen as the user would see it, waiting.
struct ScriptExhausted {};

// A terminal that plays a script of keys and keeps time by itself: pauses
// pass at once and are added up.
class ScriptedTerminal final : public Terminal {
 public:
  void Type(std::string_view chars);  // every byte a key; "\r" is Enter
  void Key(std::uint8_t c) { script_.push_back(KeyEvent::Character(c)); }
  void Extended(std::uint8_t scan) { script_.push_back(KeyEvent::Scan(scan)); }
  void Break() { script_.push_back({KeyEvent::Break, 0}); }
  bool scriptDone() const { return script_.empty(); }
  std::int64_t pausedMs() const { return now_; }

  void Present(const ScreenBuffer&) override {}
  void ReadInput(int timeoutMs, std::vector<KeyEvent>& out) override;
  std::int64_t NowMs() override { return now_; }

 private:
  std::deque<KeyEvent> script_;
  std::int64_t now_ = 0;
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

// How a scripted run ended.
struct RunResult {
  enum Kind { Returned, WaitingForKey, Ended } kind = Returned;
  int exitCode = 0;
  std::string message;  // the last words of an ending program
};

// Each test runs in an empty directory of its own, with a scripted
// terminal, a fake printer and a console on them.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest();
  ~ConsoleTest() override;

  // The screen state a function of a bank menu starts with: light grey
  // background, cyan text, the cursor on row 3 after the menu's title.
  void StartAsFromABankMenu();

  // Runs a piece of the program until it returns, waits for a key the
  // script does not have, or ends the program.
  RunResult Run(const std::function<void(Console&)>& body);

  std::string Row(int row) const;  // the row's text as UTF-8 glyphs
  std::string RowBytes(int row) const;
  int TextColourAt(int column, int row) const;
  int BackgroundAt(int column, int row) const;
  std::string ScreenDump() const;  // all 25 rows, for failure messages

  static std::string ReadFile(const std::string& name);
  static void WriteFile(const std::string& name, std::string_view bytes);
  static bool FileExists(const std::string& name);

  std::string directory_;
  ScriptedTerminal terminal_;
  FakePrinter printer_;
  Console console_{terminal_, printer_};

 private:
  std::string previousDirectory_;
};

// Text padded with blanks to the 80 columns of a screen row.
std::string Padded(std::string_view text);

// A glyph repeated, as UTF-8 (frames: Glyphs("═", 77)).
std::string Glyphs(const char* glyph, int count);

}  // namespace morva::test
