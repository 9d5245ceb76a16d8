#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "support/ScriptedTerminal.h"

namespace morva::test {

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
