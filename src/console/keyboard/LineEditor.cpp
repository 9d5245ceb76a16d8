#include "console/keyboard/LineEditor.h"

namespace morva {
namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;

}  // namespace

void LineEditor::Echo(std::uint8_t c, Host& host) {
  const ScreenBuffer& screen = host.EchoScreen();
  cells_.push_back({screen.column(), screen.row(), screen.scrolls()});
  host.Echo(c);
}

void LineEditor::Erase(Host& host) {
  const EchoCell cell = cells_.back();
  cells_.pop_back();
  ScreenBuffer& screen = host.EchoScreen();
  // The screen may have scrolled since the character was echoed.
  const std::uint64_t moved = screen.scrolls() - cell.scrolls;
  if (moved >= static_cast<std::uint64_t>(cell.row)) return;
  const int row = cell.row - static_cast<int>(moved);
  screen.MoveTo(cell.column, row);
  screen.Write(" ");
  screen.MoveTo(cell.column, row);
}

std::string LineEditor::Edit(std::size_t limit, Host& host) {
  std::string text;
  cells_.clear();
  const auto take = [&](std::uint8_t c) {
    text.push_back(static_cast<char>(c));
    Echo(c, host);
  };
  const auto takeBack = [&] {
    text.pop_back();
    Erase(host);
  };
  for (;;) {
    const Key key = host.NextKey();
    if (key.extendedLead) {
      host.NextKey();  // a function or cursor key typed on the line: not a character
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
        if (key.byte >= 32 && text.size() < limit) take(key.byte);
        break;
    }
  }
}

}  // namespace morva
