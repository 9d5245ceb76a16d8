#pragma once

#include <cstdint>
#include <memory>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen/Colours.h"
#include "console/keyboard/KeyEvent.h"
#include "console/keyboard/LineEditor.h"
#include "console/printer/Printer.h"
#include "console/printer/PrinterChannel.h"
#include "console/ProgramEnd.h"
#include "console/screen/ScreenBuffer.h"
#include "console/screen/Terminal.h"
#include "console/files/IoResult.h"
#include "console/files/Waiting.h"

namespace morva {

// Opens the printer channel where the MORVA_PRINTER settings say, and says
// what it is to be written in.
PrinterOpening OpenPrinterChannel(std::unique_ptr<Printer>& printer);

// The screen, the keyboard and the printer channel of the program: the DOS
// text screen and its write rules, the three ways of reading the keyboard,
// the printer writes, and the I/O result of the last tested operation.
//
// Texts are CP437 bytes; the program's own texts are UTF-8 literals (u8"")
// and are turned into CP437 on the way.
class Console final : public WaitWatcher, private LineEditor::Host {
 public:
  static constexpr std::size_t kStandardLineBuffer = 128;
  static constexpr std::size_t kFastPrintingLineBuffer = 800;

  // While it lives, the program's other waits (a lock, the printer) watch
  // its keyboard for the break key and the signals that end the program.
  Console(Terminal& terminal, Printer& printer, PrinterCharset printerCharset = PrinterCharset::Cp437);
  ~Console() override;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- waiting for something other than the keyboard ---
  void Wait(int ms) override;
  std::int64_t NowMs() override { return terminal_.NowMs(); }

  // --- screen ---
  void ClearScreen();
  void SetTextColour(int colour);
  void SetBackground(int colour);
  void MoveTo(int column, int row);
  void Write(std::string_view bytes);
  void Write(std::u8string_view text);
  void WriteLine(std::string_view bytes = {});
  void WriteLine(std::u8string_view text);
  void Pause(int milliseconds);
  const ScreenBuffer& screen() const { return screen_; }
  void Present();  // shows the screen on the terminal now
  // The last words of an ending program (a runtime error, "^C"): written and
  // ended by a line end, with no look at the keyboard.
  void WriteLastLine(std::string_view bytes);

  // --- keyboard ---
  // One key, without echo; a two-character key gives its zero first. A
  // typed character that no key gives is the character it folds to, when
  // that is one (’ is '); any other is refused with the bell and the read
  // goes on (see SingleKeyFor).
  std::uint8_t ReadKey();
  // At most maxLength characters from the current place of the typed line;
  // a new line is typed only when all of the last one has been read, and
  // then holds at most typingLimit characters (besides the line limit).
  enum class LineRest { Keep, Discard };
  std::string ReadText(std::size_t maxLength, LineRest rest, std::size_t typingLimit = SIZE_MAX);
  void DiscardRestOfLine();
  // A whole number, as a tested operation: 106 and the value 0 when the
  // text typed is not a whole number.
  Io<std::int16_t> ReadNumber();
  // Replaces the keyboard line buffer; what was typed and not read is lost.
  void SetLineBufferSize(std::size_t bytes);
  std::size_t lineLimit() const { return lineBufferSize_ - 2; }

  // --- printer ---
  PrinterChannel& printer() { return printer_; }
  [[nodiscard]] int PrintTested(std::string_view line) { return printer_.PrintTested(line); }
  [[nodiscard]] int ResendTested() { return printer_.ResendTested(); }
  void Print(std::string_view line) { printer_.Print(line); }

 private:
  // The keyboard as the line editor sees it.
  LineEditor::Key NextKey() override;
  void Echo(std::uint8_t c) override;
  ScreenBuffer& EchoScreen() override { return screen_; }
  void Beep() override { terminal_.Beep(); }

  void Accept(const std::vector<KeyEvent>& events);
  bool ComposeWithQueued(char32_t accent);
  void WaitForInput();
  LineEditor::Key NextByte();
  void PollDuringOutput();
  void EnsureTypedLine(std::size_t typingLimit = SIZE_MAX);

  Terminal& terminal_;
  PrinterChannel printer_;
  ScreenBuffer screen_;
  std::deque<LineEditor::Key> keys_;
  std::vector<KeyEvent> events_;
  std::int64_t lastPoll_ = 0;
  std::int64_t lastPresent_ = 0;
  int writesSinceClock_ = 0;

  LineEditor editor_;
  std::size_t lineBufferSize_ = kStandardLineBuffer;
  std::string line_;      // the typed line with its CR LF, as the buffer holds it
  std::size_t linePos_ = 0;

  WaitWatcher* previousWatcher_ = nullptr;
};

}  // namespace morva
