/*
 * Runs the 80 x 25 screen and a raw keyboard on a real terminal through curses. Present compares
 * the buffer with shown_, the cells curses was last given, and draws those that differ. ReadInput
 * sleeps in one poll on the keyboard and on a pipe the signal handler writes to, so that signals
 * are acted on in ordinary code, where curses may be called. A window below 80 x 25 sets
 * tooSmall_, which puts a notice in place of the picture and holds keys back until there is room.
 * Finish writes the last screen out for the shell; it and the destructor both go by active_, so
 * endwin runs once.
 */
#include "console/screen/TtyTerminal.h"

// Must stand before curses.h, which declares the wide-character calls used in DrawCell (setcchar,
// mvadd_wch) only when it is set.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "text/Cp437.h"
#include "text/Utf8.h"

// term.h defines a macro for every terminal capability; two of them have
// everyday names that would clash with the code below.
#undef lines
#undef columns

namespace morva {
namespace {

// Read end, then write end. Both are -1 while there is no pipe: OnSignal then writes nothing and
// ReadInput polls the keyboard alone.
int gSignalPipe[2] = {-1, -1};

// Does no more than pass the signal number on as one byte, since few calls are allowed inside a
// handler and write is one of them. HandleSignals does the work later.
extern "C" void OnSignal(int signal) {
  // The handler can run between a failed call and the look at its errno, as after the read in
  // ReadInput, so the value is put back at the end.
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(signal);
  if (gSignalPipe[1] >= 0) {
    ssize_t ignored = ::write(gSignalPipe[1], &b, 1);
    (void)ignored;
  }
  errno = saved;
}

void InstallSignals() {
  // The pipe is made once and kept for a later terminal object. O_NONBLOCK serves both ends: a
  // full pipe cannot hang the handler, and HandleSignals can read until nothing is left.
  if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }
  struct sigaction sa;
  // The zeroed flags leave out SA_RESTART, so a read that a signal interrupts returns EINTR, which
  // ReadInput does not take for a lost terminal.
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGQUIT}) ::sigaction(s, &sa, nullptr);
  // A printer command that exits makes its pipe refuse writes instead.
  std::signal(SIGPIPE, SIG_IGN);
}

// How a DOS colour is shown: the terminal's colour number, and on a
// terminal of 8 colours the bright half as the dark one in bold.
struct ShownColour {
  short number;
  bool bold;
};
ShownColour Shown(int dosColour, int terminalColours) {
  // DOS and ANSI colour numbers have the bits of red and blue exchanged. DOS 12 becomes 9; on a
  // terminal of 8 colours that is 9 & 7 = 1 with bold, because 9 is in the upper half.
  static constexpr short kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  const short number = kAnsi[dosColour & 15];
  if (terminalColours < 16) return {static_cast<short>(number & 7), number >= 8};
  return {number, false};
}

constexpr const char* kNotice = "MORVA needs a window of at least 80 x 25: please make it larger.";

int PutChar(int c) { return std::putchar(c); }

// Terminal strings go through stdio, in order with the text around them.
void PutString(const char* s) {
  // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no string
  // capability; neither may reach tputs.
  if (s != nullptr && s != reinterpret_cast<const char*>(-1)) ::tputs(s, 1, PutChar);
}

}  // namespace

bool TtyTerminal::Available() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

TtyTerminal::TtyTerminal() {
  // Curses takes the character encoding from the locale, so this comes before newterm.
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  InstallSignals();  // before curses, which then leaves these signals to us

  // newterm returns null on an unknown terminal, where initscr would end the program; that leaves
  // room for the exception.
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("the terminal type \"") + (term ? term : "") +
                             "\" is not known here; set TERM to the terminal's type");
  }
  active_ = true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    // A destructor does not run for an object whose constructor throws, so the terminal has to be
    // restored here.
    endwin();
    active_ = false;
    throw std::runtime_error("this terminal cannot place the cursor; a full-screen terminal is needed");
  }
  // Raw mode delivers Ctrl-C as a byte instead of a signal, and nonl keeps Return apart from line
  // feed. The keypad stays off because ReadInput reads the bytes itself and KeyDecoder, not
  // curses, makes keys of them.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    // Keeps curses from blanking the bottom line when it ends.
    use_default_colors();
    colours_ = COLORS;
  }
  // Pair 0 is a real pair, so -1 marks a colour combination that has none yet.
  pairs_.fill(-1);
  CheckSize();
}

TtyTerminal::~TtyTerminal() {
  if (active_) endwin();
}

std::int64_t TtyTerminal::NowMs() {
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void TtyTerminal::Beep() {
  if (active_) ::beep();
}

void TtyTerminal::CheckSize() {
  struct winsize ws;
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    // LINES and COLS follow the real window only through resizeterm, as our handler has taken the
    // place of the one curses has for SIGWINCH.
    if (ws.ws_row != LINES || ws.ws_col != COLS) resizeterm(ws.ws_row, ws.ws_col);
  }
  bool small = LINES < ScreenBuffer::kRows || COLS < ScreenBuffer::kColumns;
  if (small != tooSmall_ || !small) noticeShown_ = false;
  tooSmall_ = small;
  // After a resize the content of the window is not known: the next Present draws every cell, and
  // clearok makes the next refresh repaint from a cleared screen.
  shownValid_ = false;
  clearok(curscr, TRUE);
}

void TtyTerminal::DrawNotice() {
  if (noticeShown_) return;
  attrset(A_NORMAL);
  erase();
  // At most COLS characters, so that a narrow window cuts the notice off instead of wrapping it.
  mvaddnstr(0, 0, kNotice, COLS);
  refresh();
  noticeShown_ = true;
}

// Gives each combination a curses pair on first use. Colours run from 0 to 15, so the key stays
// below 256: 15 on 1 is 241. When the terminal has no pairs left the answer is 0, its default
// colours, and the combination is not recorded.
int TtyTerminal::PairFor(int fg, int bg) {
  if (colours_ <= 0) return 0;
  int key = fg * 16 + bg;
  if (pairs_[key] >= 0) return pairs_[key];
  if (nextPair_ >= COLOR_PAIRS) return 0;
  short pair = nextPair_++;
  init_pair(pair, Shown(fg, colours_).number, Shown(bg, colours_).number);
  pairs_[key] = pair;
  return pair;
}

void TtyTerminal::DrawCell(int column, int row, const Cell& cell) {
  attr_t attrs = A_NORMAL;
  // Bold brightens only the text; on a terminal of 8 colours a bright background is shown as its
  // dark half.
  if (colours_ > 0 && Shown(cell.fg, colours_).bold) attrs |= A_BOLD;
  short pair = static_cast<short>(PairFor(cell.fg, cell.bg));
  if (utf8_) {
    wchar_t wide[2] = {static_cast<wchar_t>(cp437::ToUnicode(cell.ch)), L'\0'};
    cchar_t cc;
    setcchar(&cc, wide, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &cc);
  } else {
    cp437::NarrowGlyph g = cp437::ToNarrow(cell.ch);
    // For a line glyph g.ch is a letter of the terminal's line-drawing set. The cast through
    // unsigned char keeps a byte of 128 or more from spreading its sign into the attribute bits.
    chtype ch = g.kind == cp437::NarrowGlyph::Line ? NCURSES_ACS(g.ch)
                                                   : static_cast<chtype>(static_cast<unsigned char>(g.ch));
    mvaddch(row - 1, column - 1, ch | attrs | COLOR_PAIR(pair));
  }
}

// Colour for the blanks at the start of a row, which have no glyph before them. A row of blanks
// alone gets LightGrey, whatever colours it was written in.
std::uint8_t TtyTerminal::FirstSeenColour(const ScreenBuffer& screen, int row) {
  for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
    const Cell& cell = screen.at(column, row);
    if (cell.ch != ' ' && cell.ch != 0) return cell.fg;
  }
  return LightGrey;
}

void TtyTerminal::Present(const ScreenBuffer& screen) {
  // Kept as a pointer for the redraw after a resize, so the buffer must live on while ReadInput
  // can still be called.
  last_ = &screen;
  if (tooSmall_) {
    DrawNotice();
    return;
  }
  for (int row = 1; row <= ScreenBuffer::kRows; ++row) {
    std::uint64_t& seen = shownVersions_[static_cast<std::size_t>(row - 1)];
    // The row number spares comparing rows nobody wrote to; the cell comparison below then spares
    // cells rewritten with the same content.
    if (shownValid_ && seen == screen.rowVersion(row)) continue;
    seen = screen.rowVersion(row);
    // The text colour of a blank cannot be seen: a blank takes the colour
    // of the cell before it, so that screens which look alike are drawn
    // alike (no bytes for a redraw that changed only unseen colours) and
    // runs of one colour stay long.
    std::uint8_t runColour = FirstSeenColour(screen, row);
    for (int column = 1; column <= ScreenBuffer::kColumns; ++column) {
      Cell cell = screen.at(column, row);
      if (cell.ch == ' ' || cell.ch == 0) {
        cell.fg = runColour;
      } else {
        runColour = cell.fg;
      }
      Cell& shown = shown_[(row - 1) * ScreenBuffer::kColumns + (column - 1)];
      if (shownValid_ && shown == cell) continue;
      DrawCell(column, row, cell);
      shown = cell;
    }
  }
  shownValid_ = true;
  // Drawing moved the curses cursor, so it is placed last. Curses counts from 0, the buffer from
  // 1.
  move(screen.row() - 1, screen.column() - 1);
  refresh();
}

void TtyTerminal::HandleSignals(std::vector<KeyEvent>& out) {
  unsigned char sigs[64];
  ssize_t n;
  // One byte is one signal. The loop drains the pipe, so that the next poll does not wake for
  // signals already handled.
  while ((n = ::read(gSignalPipe[0], sigs, sizeof sigs)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      int s = sigs[i];
      if (s == SIGWINCH) {
        CheckSize();
        if (last_ != nullptr) Present(*last_);
      } else if (s == SIGINT) {
        out.push_back({KeyEvent::Break, 0});
      } else {
        if (s == SIGHUP) {
          out.push_back({KeyEvent::HangUp, 0});
        } else {
          // SIGQUIT is passed on as SIGTERM, so the receiver has one case fewer to know.
          out.push_back({KeyEvent::Terminate, static_cast<std::uint8_t>(s == SIGQUIT ? SIGTERM : s)});
        }
      }
    }
  }
}

// Each round waits, gathers events in got, and sorts them into out or held_. It returns once out
// holds something or the time is up; a round that brought only a resize or held keys goes on
// waiting for the rest of the time.
void TtyTerminal::ReadInput(int timeoutMs, std::vector<KeyEvent>& out) {
  const std::int64_t start = NowMs();
  for (;;) {
    std::vector<KeyEvent> got;
    std::int64_t now = NowMs();
    std::int64_t wait = timeoutMs < 0 ? -1 : std::max<std::int64_t>(0, start + timeoutMs - now);
    std::int64_t escape = decoder_.MsUntilDeadline(now);
    // The decoder's own deadline can come before the caller's. With 300 ms left and a decoder
    // deadline in 50, poll sleeps 50 and Tick then runs on time.
    if (escape >= 0 && (wait < 0 || escape < wait)) wait = escape;

    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    int ready = ::poll(fds, gSignalPipe[0] >= 0 ? 2 : 1, static_cast<int>(wait));
    now = NowMs();
    if (ready > 0 && (fds[1].revents & POLLIN)) HandleSignals(got);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char bytes[256];
      ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) decoder_.Feed(static_cast<std::uint8_t>(bytes[i]), now, got);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // End of input or a lasting error is reported as a hang-up; without it poll would report
        // the descriptor ready again and the loop would spin.
        got.push_back({KeyEvent::HangUp, 0});  // the terminal is gone
      }
    }
    decoder_.Tick(now, got);

    for (const KeyEvent& e : got) {
      if (e.EndsProgram()) {
        // Events that end the program are not held back by a small window, and what follows them
        // in got is dropped.
        out.push_back(e);
        return;
      }
      (tooSmall_ ? held_ : out).push_back(e);
    }
    if (!tooSmall_ && !held_.empty()) {
      // Held keys go in front, so keys come out in the order they were typed.
      out.insert(out.begin(), held_.begin(), held_.end());
      held_.clear();
    }
    if (!out.empty()) return;
    if (timeoutMs >= 0 && NowMs() - start >= timeoutMs) return;
  }
}

void TtyTerminal::DumpScreen(const ScreenBuffer& screen) {
  // The curses screen is gone with endwin (many terminals switch back to
  // the shell's page): the last screen is written out once more, plainly.
  PutString(clear_screen);
  const char* setaf = tigetstr(const_cast<char*>("setaf"));
  const char* setab = tigetstr(const_cast<char*>("setab"));
  const char* sgr0 = tigetstr(const_cast<char*>("sgr0"));
  const char* bold = tigetstr(const_cast<char*>("bold"));
  bool colour = colours_ > 0 && setaf != nullptr && setaf != reinterpret_cast<const char*>(-1) &&
                setab != nullptr && setab != reinterpret_cast<const char*>(-1);
  int width = std::min(COLS, ScreenBuffer::kColumns);
  // A window of 25 rows has none below them for the shell's prompt, and the
  // line end after row 25 would scroll row 1 away: a blank last row gives
  // up its place instead.
  int rows = ScreenBuffer::kRows;
  if (LINES <= rows) {
    bool blank = true;
    for (int column = 1; column <= width && blank; ++column) blank = screen.at(column, rows).ch == ' ';
    // In a window of 25 rows, the line end after row 24 leaves the cursor on row 25, free for the
    // prompt.
    if (blank) --rows;
  }
  for (int row = 1; row <= rows; ++row) {
    // No cell has colour -1, so the first cell of each row sets its colours anew; the reset at the
    // end of the row before made that necessary.
    int fg = -1, bg = -1;
    std::string text;
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = screen.at(column, row);
      if (colour && (cell.fg != fg || cell.bg != bg)) {
        // The text gathered so far belongs to the old colours and must go out before they change.
        // The reset that follows also ends bold.
        std::fputs(text.c_str(), stdout);
        text.clear();
        PutString(sgr0);
        const ShownColour f = Shown(cell.fg, colours_);
        if (f.bold) PutString(bold);
        PutString(tiparm(setaf, f.number));
        PutString(tiparm(setab, Shown(cell.bg, colours_).number));
        fg = cell.fg;
        bg = cell.bg;
      }
      if (utf8_) {
        utf8::Append(text, cp437::ToUnicode(cell.ch));
      } else {
        cp437::NarrowGlyph g = cp437::ToNarrow(cell.ch);
        // Plain ASCII stands in for line drawing: x is the upright, q the level line, and corners
        // and crossings become +.
        text.push_back(g.kind == cp437::NarrowGlyph::Line ? (g.ch == 'x' ? '|' : g.ch == 'q' ? '-' : '+') : g.ch);
      }
    }
    std::fputs(text.c_str(), stdout);
    // Reset before the line end, so that the background colour does not run on into the next line.
    PutString(sgr0);
    std::fputs("\r\n", stdout);
  }
  std::fflush(stdout);
}

void TtyTerminal::Finish(const ScreenBuffer& last, bool terminalGone) {
  if (!active_) return;
  // Present needs curses and so comes before endwin, while DumpScreen writes through stdio and
  // comes after it. In a window too small, Present would draw only the notice.
  if (!terminalGone && !tooSmall_) Present(last);
  endwin();
  active_ = false;
  if (!terminalGone) DumpScreen(last);
}

}  // namespace morva
