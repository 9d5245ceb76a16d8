#include "console/Console.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "text/Cp437.h"
#include "console/files/DosError.h"
#include "text/Typing.h"
#include "text/WholeNumber.h"

namespace morva {
namespace {

// Between key reads the keyboard is looked at this often while the program
// writes to the screen, so that the break key stops a long listing, and the
// screen is shown this often, so that it tells how far a long listing got.
constexpr std::int64_t kPollIntervalMs = 20;
constexpr std::int64_t kProgressIntervalMs = 100;

std::string_view AsBytes(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

PrinterOpening OpenPrinterChannel(std::unique_ptr<Printer>& printer) {
  return OpenPrinterDestination(
      {std::getenv("MORVA_PRINTER"), std::getenv("MORVA_PRINTER_TIMEOUT"), std::getenv("MORVA_PRINTER_CHARSET")},
      printer);
}

Console::Console(Terminal& terminal, Printer& printer, PrinterCharset printerCharset)
    : terminal_(terminal), printer_(printer, printerCharset) {
  lastPoll_ = terminal_.NowMs();
  previousWatcher_ = SetWaitWatcher(this);
}

Console::~Console() { SetWaitWatcher(previousWatcher_); }

void Console::Wait(int ms) {
  // What is shown tells where the program waits.
  if (terminal_.NowMs() - lastPresent_ >= kProgressIntervalMs) Present();
  events_.clear();
  terminal_.ReadInput(ms, events_);
  Accept(events_);
}

// --- screen ---

void Console::ClearScreen() { screen_.Clear(); }
void Console::SetTextColour(int colour) { screen_.SetTextColour(colour); }
void Console::SetBackground(int colour) { screen_.SetBackground(colour); }
void Console::MoveTo(int column, int row) { screen_.MoveTo(column, row); }

void Console::Write(std::string_view bytes) {
  screen_.Write(bytes);
  PollDuringOutput();
}

void Console::Write(std::u8string_view text) { Write(cp437::FromUtf8(AsBytes(text))); }

void Console::WriteLine(std::string_view bytes) {
  screen_.Write(bytes);
  screen_.NewLine();
  PollDuringOutput();
}

void Console::WriteLine(std::u8string_view text) { WriteLine(cp437::FromUtf8(AsBytes(text))); }

void Console::Present() {
  terminal_.Present(screen_);
  lastPresent_ = terminal_.NowMs();
}

void Console::WriteLastLine(std::string_view bytes) {
  screen_.Write(bytes);
  screen_.NewLine();
}

void Console::Pause(int milliseconds) {
  Present();
  const std::int64_t deadline = terminal_.NowMs() + milliseconds;
  for (;;) {
    std::int64_t left = deadline - terminal_.NowMs();
    if (left <= 0) return;
    events_.clear();
    terminal_.ReadInput(static_cast<int>(left), events_);
    Accept(events_);
  }
}

void Console::PollDuringOutput() {
  // The clock is read only every so many writes: echoing a typed line
  // stays cheap.
  if (++writesSinceClock_ < 16) return;
  writesSinceClock_ = 0;
  std::int64_t now = terminal_.NowMs();
  if (now - lastPoll_ < kPollIntervalMs) return;
  lastPoll_ = now;
  if (now - lastPresent_ >= kProgressIntervalMs) Present();
  events_.clear();
  terminal_.ReadInput(0, events_);
  Accept(events_);
}

// --- keyboard ---

void Console::Accept(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& e : events) {
    switch (e.kind) {
      case KeyEvent::Char:
        keys_.push_back({e.code, false});
        break;
      case KeyEvent::Extended:
        keys_.push_back({0, true});
        keys_.push_back({e.code, false});
        break;
      case KeyEvent::Text:
        if (!ComposeWithQueued(e.character)) keys_.push_back({0, false, e.character});
        break;
      case KeyEvent::Break:
        keys_.clear();
        throw ProgramEnd{255, "^C"};
      case KeyEvent::Terminate:
        throw ProgramEnd{128 + e.code, ""};
      case KeyEvent::HangUp:
        throw ProgramEnd{128 + SIGHUP, "", true};
    }
  }
}

// A letter and its combining accent that come together (an input method
// sends them so) are one key before anything reads them, for a single-key
// read as for a line. One that comes later is the line editor's to compose.
bool Console::ComposeWithQueued(char32_t accent) {
  if (keys_.empty()) return false;
  LineEditor::Key& last = keys_.back();
  const bool scanCode = keys_.size() >= 2 && keys_[keys_.size() - 2].extendedLead;
  if (last.extendedLead || last.character != 0 || scanCode) return false;
  const text::TypedCharacter typed = text::Type(last.byte, accent);
  if (typed.kind != text::TypedCharacter::Kind::Composed) return false;
  last.byte = typed.bytes[0];
  return true;
}

void Console::WaitForInput() {
  Present();
  while (keys_.empty()) {
    events_.clear();
    terminal_.ReadInput(-1, events_);
    Accept(events_);
  }
}

LineEditor::Key Console::NextByte() {
  if (keys_.empty()) WaitForInput();
  LineEditor::Key b = keys_.front();
  keys_.pop_front();
  // What a key starts is shown when it waits again; only output that goes
  // on for long is shown on the way.
  lastPresent_ = terminal_.NowMs();
  return b;
}

std::uint8_t Console::ReadKey() {
  // Keys typed ahead are taken first, but the screen is shown before any
  // key is taken, as the user sees it when pressing it.
  Present();
  for (;;) {
    const LineEditor::Key key = NextByte();
    if (key.character == 0) return key.byte;
    if (const auto byte = SingleKeyFor(key.character)) return *byte;
    terminal_.Beep();
  }
}

LineEditor::Key Console::NextKey() {
  Present();
  return NextByte();
}

void Console::Echo(std::uint8_t c) {
  const char ch = static_cast<char>(c);
  Write(std::string_view(&ch, 1));
}

void Console::EnsureTypedLine(std::size_t typingLimit) {
  if (linePos_ < line_.size()) return;
  line_ = editor_.Edit(std::min(lineLimit(), typingLimit), *this);
  line_ += "\r\n";
  linePos_ = 0;
}

std::string Console::ReadText(std::size_t maxLength, LineRest rest, std::size_t typingLimit) {
  EnsureTypedLine(typingLimit);
  std::string text;
  while (linePos_ < line_.size() && line_[linePos_] != '\r' && text.size() < maxLength) {
    text.push_back(line_[linePos_++]);
  }
  if (rest == LineRest::Discard) DiscardRestOfLine();
  return text;
}

void Console::DiscardRestOfLine() {
  EnsureTypedLine();
  linePos_ = line_.size();
}

Io<std::int16_t> Console::ReadNumber() {
  for (;;) {
    EnsureTypedLine();
    while (linePos_ < line_.size() && NumberToken::EndsAt(static_cast<std::uint8_t>(line_[linePos_]))) ++linePos_;
    if (linePos_ < line_.size()) break;
  }
  NumberToken token;
  while (linePos_ < line_.size() && !NumberToken::EndsAt(static_cast<std::uint8_t>(line_[linePos_]))) {
    token.Add(line_[linePos_++]);
  }
  const auto number = token.Value();
  if (!number) return {dos::kInvalidNumericFormat, 0};
  return {0, *number};
}

void Console::SetLineBufferSize(std::size_t bytes) {
  lineBufferSize_ = bytes;
  line_.clear();
  linePos_ = 0;
}

}  // namespace morva
