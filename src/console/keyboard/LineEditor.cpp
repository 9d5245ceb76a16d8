/*
 * Reads one line from the keyboard and echoes it, keeping the typed bytes and the place of each
 * echo in step. Edit loops over the host's keys and changes the line only at its end, by adding a
 * byte, dropping the last or replacing it; Echo, Erase and ReplaceLast make the same change on the
 * screen. cells_ belongs to the line being edited and is cleared at each start, while
 * previousLine_ carries the last finished line into the next call.
 */
#include "console/keyboard/LineEditor.h"

#include "text/Typing.h"

namespace morva {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;

bool Printable(std::uint8_t c) { return c >= 32 && c != 127; }

}  // namespace

std::optional<std::uint8_t> SingleKeyFor(char32_t character) {
  const text::TypedCharacter typed = text::Type(std::nullopt, character);
  const bool one = typed.kind == text::TypedCharacter::Kind::Direct || typed.kind == text::TypedCharacter::Kind::Folded;
  if (one && typed.length == 1 && Printable(typed.bytes[0])) return typed.bytes[0];
  return std::nullopt;
}

void LineEditor::Echo(std::uint8_t c, Host& host) {
  const ScreenBuffer& screen = host.EchoScreen();
  // Recorded before the echo, because echoing moves the cursor and may scroll; the count kept here
  // must not include that scroll.
  cells_.push_back({screen.column(), screen.row(), screen.scrolls()});
  host.Echo(c);
}

// Where the echoed cell is now: the screen may have scrolled since, and may
// have scrolled it away.
bool LineEditor::Visible(const EchoCell& cell, Host& host, int& row) const {
  // Rows count from 1: a cell echoed on row 3 is on row 1 after two scrolls and gone after three.
  const std::uint64_t moved = host.EchoScreen().scrolls() - cell.scrolls;
  if (moved >= static_cast<std::uint64_t>(cell.row)) return false;
  row = cell.row - static_cast<int>(moved);
  return true;
}

void LineEditor::Erase(Host& host) {
  const EchoCell cell = cells_.back();
  // Popped even when the cell has scrolled away, so that cells_ keeps one entry for each byte of
  // the line.
  cells_.pop_back();
  int row = 0;
  if (!Visible(cell, host, row)) return;
  ScreenBuffer& screen = host.EchoScreen();
  screen.MoveTo(cell.column, row);
  screen.Write(" ");
  screen.MoveTo(cell.column, row);
}

void LineEditor::ReplaceLast(std::uint8_t c, Host& host) {
  int row = 0;
  if (!Visible(cells_.back(), host, row)) return;
  ScreenBuffer& screen = host.EchoScreen();
  const int column = screen.column(), cursorRow = screen.row();
  screen.MoveTo(cells_.back().column, row);
  const char ch = static_cast<char>(c);
  screen.Write(std::string_view(&ch, 1));
  screen.MoveTo(column, cursorRow);
}

std::string LineEditor::Edit(std::size_t limit, Host& host) {
  std::string text;
  cells_.clear();
  // Whether the last key put a character at the end of the line, which an
  // accent typed next composes with.
  bool composable = false;
  const auto take = [&](std::uint8_t c) {
    text.push_back(static_cast<char>(c));
    Echo(c, host);
    composable = true;
  };
  const auto takeBack = [&] {
    text.pop_back();
    Erase(host);
  };
  const auto typeCharacter = [&](char32_t character, bool afterCharacter) {
    std::optional<std::uint8_t> previous;
    if (afterCharacter) previous = static_cast<std::uint8_t>(text.back());
    const text::TypedCharacter typed = text::Type(previous, character);
    using Kind = text::TypedCharacter::Kind;
    // Composing leaves the length as it was, so it comes before the limit check and works on a
    // full line too.
    if (typed.kind == Kind::Composed) {
      text.back() = static_cast<char>(typed.bytes[0]);
      ReplaceLast(typed.bytes[0], host);
      composable = true;
      return;
    }
    if (text.size() >= limit) return;  // a full line takes nothing more, as with any key
    const std::string_view bytes = typed.Bytes();
    // All or nothing: with a limit of 10 and 9 bytes typed, a two-byte form is refused with the
    // bell, not cut.
    bool takeable = typed.kind != Kind::Refused && text.size() + bytes.size() <= limit;
    for (char c : bytes) takeable = takeable && Printable(static_cast<std::uint8_t>(c));
    if (!takeable) {
      host.Beep();
      return;
    }
    for (char c : bytes) take(static_cast<std::uint8_t>(c));
  };
  for (;;) {
    const Key key = host.NextKey();
    const bool afterCharacter = composable;
    // Cleared before the key is handled, so an accent composes only with a character the key just
    // before it left; after Backspace it does not. While this is set the line has a last byte,
    // which text.back() relies on.
    composable = false;
    // Left unread, the scan code would come round as an ordinary byte: the 59 of F1 would type a
    // semicolon.
    if (key.extendedLead) {
      host.NextKey();  // a function or cursor key typed on the line: not a character
      continue;
    }
    if (key.character != 0) {
      typeCharacter(key.character, afterCharacter);
      continue;
    }
    switch (key.byte) {
      case kEnter:
        host.EchoScreen().NewLine();
        previousLine_ = text;
        return text;
      case kBackspace:
      case kCtrlS:
        if (!text.empty()) takeBack();
        break;
      case kEsc:
      case kCtrlA:
        while (!text.empty()) takeBack();
        break;
      case kCtrlD:
        // Recall goes by position: after "HOUSE", typing "MO" and then Ctrl-D adds the "U".
        if (text.size() < previousLine_.size() && text.size() < limit) {
          take(static_cast<std::uint8_t>(previousLine_[text.size()]));
        }
        break;
      case kCtrlF:
        while (text.size() < previousLine_.size() && text.size() < limit) {
          take(static_cast<std::uint8_t>(previousLine_[text.size()]));
        }
        break;
      default:
        if (Printable(key.byte) && text.size() < limit) take(key.byte);
        break;
    }
  }
}

}  // namespace morva
