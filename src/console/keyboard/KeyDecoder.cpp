/*
 * Turns the bytes of a terminal into key events with a state machine that keeps an unfinished
 * escape or UTF-8 sequence between calls. Ground takes a byte outside any sequence and may start
 * one; Feed carries it on, and mostly hands a byte that does not fit back to Ground. A lone Esc
 * looks like the start of a longer key, so only time tells them apart: the caller must also call
 * Tick, on the same clock as Feed, and MsUntilDeadline tells how long it may sleep before that.
 */
#include "console/keyboard/KeyDecoder.h"

#include <cstdlib>

#include "text/Cp437.h"
#include "text/Utf8.h"

namespace morva {
namespace {

// Scan codes of the letter keys, for Alt combinations.
constexpr std::uint8_t kLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

// The key for the number in ESC [ n ~, or 0 for none. The numbers leave a gap at 16, so F6 to F10
// count from 17: 18 gives F1 + 5 + 1, which is F7. This needs the codes of F1 to F10 to be
// consecutive.
std::uint8_t TildeKey(int n) {
  switch (n) {
    case 1: case 7: return scan::Home;
    case 2: return scan::Ins;
    case 3: return scan::Del;
    case 4: case 8: return scan::End;
    case 5: return scan::PgUp;
    case 6: return scan::PgDn;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<std::uint8_t>(scan::F1 + (n - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<std::uint8_t>(scan::F1 + 5 + (n - 17));
    case 23: return scan::F11;
    case 24: return scan::F12;
    default: return 0;
  }
}

// Serves both ESC [ and ESC O sequences, which share these final letters.
std::uint8_t CursorKey(std::uint8_t final) {
  switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    case 'P': case 'Q': case 'R': case 'S':
      return static_cast<std::uint8_t>(scan::F1 + (final - 'P'));
    default: return 0;
  }
}

// A typed character: its CP437 key, or a Text for the typing rules. A
// no-break space pasted from a word processor is a blank to the teacher who
// typed it; an imported one keeps CP437's byte 255, so that an export
// imports back as the same bytes.
void Emit(char32_t character, std::vector<KeyEvent>& out) {
  if (character == U'\u00A0') character = U' ';
  const int byte = character == utf8::kInvalid ? -1 : cp437::FromUnicode(character);
  // Character events below 32 stand for control keys, such as 27 for Esc and 13 for Enter, so a
  // character whose code falls there goes out as Typed instead.
  if (byte >= 0x20 && byte != 0x7F) {
    out.push_back(KeyEvent::Character(static_cast<std::uint8_t>(byte)));
  } else {
    out.push_back(KeyEvent::Typed(character == utf8::kInvalid ? 0xFFFD : character));
  }
}

}  // namespace

void KeyDecoder::Feed(const std::string& bytes, std::int64_t nowMs, std::vector<KeyEvent>& out) {
  for (char c : bytes) Feed(static_cast<std::uint8_t>(c), nowMs, out);
}

void KeyDecoder::Feed(std::uint8_t byte, std::int64_t nowMs, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::Ground:
      Ground(byte, nowMs, out);
      return;

    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::Ss3;
        params_.clear();
      } else if (byte == 0x1B) {
        // The first Esc is now known to be a key of its own; the second may still begin a
        // sequence, so the wait starts again.
        out.push_back(KeyEvent::Character(27));
        waitingSince_ = nowMs;
      } else if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') {
        // Alt with a letter arrives as ESC and the letter, and setting bit 0x20 folds the case: x
        // and X both give index 23, scan code 45. Capital O does not get here, since it may begin
        // an ESC O sequence; Tick settles that one.
        out.push_back(KeyEvent::Scan(kLetterScan[(byte | 0x20) - 'a']));
        Reset();
      } else if (byte >= '1' && byte <= '9') {
        out.push_back(KeyEvent::Scan(static_cast<std::uint8_t>(scan::Alt1 + (byte - '1'))));
        Reset();
      } else if (byte == '0') {
        out.push_back(KeyEvent::Scan(scan::Alt1 + 9));
        Reset();
      } else if (byte == '-' || byte == '=') {
        out.push_back(KeyEvent::Scan(byte == '-' ? 130 : 131));
        Reset();
      } else {
        // The Esc was a key of its own and the byte is taken afresh: ESC and CR give 27, then 13.
        out.push_back(KeyEvent::Character(27));
        Reset();
        Ground(byte, nowMs, out);
      }
      return;

    case State::Csi:
      // Only directly after ESC [: the Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E.
      if (byte == '[' && params_.empty()) {
        state_ = State::LinuxFn;
      } else if (byte == '$') {  // rxvt ends its shifted keys with it
        // Has to come before the next test, whose range would take '$' for a parameter.
        FinishCsi(byte, out);
        Reset();
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // Parameters past the limit are dropped but still consumed, so the tail of a long sequence
        // is not taken for typing.
        if (params_.size() < 32) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishCsi(byte, out);
        Reset();
      } else {
        // The broken sequence gives no key, but the byte that broke it is not lost: an ESC here
        // starts a new sequence.
        Reset();
        Ground(byte, nowMs, out);
      }
      return;

    case State::Ss3:
      if (byte >= '0' && byte <= '9') {
        if (params_.size() < 8) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishSs3(byte, out);
        Reset();
      } else {
        Reset();
        Ground(byte, nowMs, out);
      }
      return;

    case State::LinuxFn:
      if (byte >= 'A' && byte <= 'E') {
        out.push_back(KeyEvent::Scan(static_cast<std::uint8_t>(scan::F1 + (byte - 'A'))));
      }
      // One byte ends this state, whether it named a key or not.
      Reset();
      return;

    case State::Utf8:
      // Continuation bytes have the form 10xxxxxx. Any other byte means the character was cut
      // short, and is then read on its own.
      if ((byte & 0xC0) != 0x80) {
        Unfinished(out);
        Ground(byte, nowMs, out);
        return;
      }
      sequence_[sequenceHave_++] = static_cast<char>(byte);
      if (sequenceHave_ == sequenceLength_) {
        std::size_t pos = 0;
        const char32_t cp = utf8::Next(std::string_view(sequence_, static_cast<std::size_t>(sequenceLength_)), pos);
        if (cp == utf8::kInvalid) {  // overlong, a surrogate, past U+10FFFF
          Unfinished(out);
          return;
        }
        Reset();
        Emit(cp, out);
      }
      return;
  }
}

void KeyDecoder::Unfinished(std::vector<KeyEvent>& out) {
  // The loop below reads sequence_ and sequenceHave_ after this call, so Reset must leave both as
  // they are.
  Reset();
  if (utf8_) {
    // One invalid character stands for the whole sequence, however many bytes had come.
    Emit(utf8::kInvalid, out);
    return;
  }
  // Outside UTF-8 each byte is its own Unicode number, as in Latin-1. 0xE9 looks like the lead of
  // three bytes; when 'a' follows, it comes out here as U+00E9 and the 'a' is read after it.
  for (int i = 0; i < sequenceHave_; ++i) Emit(static_cast<unsigned char>(sequence_[i]), out);
}

void KeyDecoder::Ground(std::uint8_t byte, std::int64_t nowMs, std::vector<KeyEvent>& out) {
  if (byte == 0x1B) {
    state_ = State::Escape;
    waitingSince_ = nowMs;
  } else if (byte == 0x03) {
    out.push_back({KeyEvent::Break, 0});
  } else if (byte == 0x7F) {
    // Many terminals send DEL for Backspace; both bytes give 8.
    out.push_back(KeyEvent::Character(8));
  } else if (byte == 0x00) {
    out.push_back(KeyEvent::Scan(scan::CtrlAt));
  } else if (byte < 0x80) {
    out.push_back(KeyEvent::Character(byte));
  } else if (const int length = utf8::SequenceLength(byte); length > 1) {
    state_ = State::Utf8;
    // Later bytes do not renew this time, so the deadline covers the whole sequence, not the gap
    // between two bytes.
    waitingSince_ = nowMs;
    sequence_[0] = static_cast<char>(byte);
    sequenceHave_ = 1;
    sequenceLength_ = length;
  } else {
    // A stray continuation byte or one that leads no sequence.
    Emit(utf8_ ? utf8::kInvalid : byte, out);
  }
}

void KeyDecoder::FinishCsi(std::uint8_t final, std::vector<KeyEvent>& out) {
  // Replies and private sequences (mouse, focus, reports) are not keys.
  if (!params_.empty() && (params_[0] == '?' || params_[0] == '<' || params_[0] == '>')) return;
  // atoi stops at the semicolon, so modifiers are ignored: "3;5" gives 3, a plain Del.
  int first = params_.empty() ? 1 : std::atoi(params_.c_str());
  std::uint8_t key = 0;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    key = TildeKey(first);
  } else if (final == 'Z') {
    key = scan::ShiftTab;
  } else {
    key = CursorKey(final);
  }
  // An unknown sequence is swallowed without a key.
  if (key != 0) out.push_back(KeyEvent::Scan(key));
}

void KeyDecoder::FinishSs3(std::uint8_t final, std::vector<KeyEvent>& out) {
  if (final == 'M') {
    out.push_back(KeyEvent::Character(13));  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {
    // The sixteen letters j to y index the sixteen characters of the string: 'p' is 6 places after
    // 'j' and gives '0'.
    out.push_back(KeyEvent::Character(static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j'])));
  } else if (final == 'X') {
    out.push_back(KeyEvent::Character('='));
  } else if (std::uint8_t key = CursorKey(final); key != 0) {
    out.push_back(KeyEvent::Scan(key));
  }
}

void KeyDecoder::Tick(std::int64_t nowMs, std::vector<KeyEvent>& out) {
  if (!Waits() || nowMs - waitingSince_ < kEscapeWaitMs) return;
  if (state_ == State::Utf8) {
    Unfinished(out);
    return;
  }
  if (state_ == State::Escape) {
    out.push_back(KeyEvent::Character(27));
  } else if (state_ == State::Ss3 && params_.empty()) {
    // Nothing followed ESC O in time, so it was no function key.
    out.push_back(KeyEvent::Scan(kLetterScan['o' - 'a']));  // Alt+O
  }
  // An ESC [ sequence that stalls is dropped without a key.
  Reset();
}

std::int64_t KeyDecoder::MsUntilDeadline(std::int64_t nowMs) const {
  if (!Waits()) return -1;
  std::int64_t left = waitingSince_ + kEscapeWaitMs - nowMs;
  // A deadline already past gives 0, which keeps -1 for when nothing is pending.
  return left < 0 ? 0 : left;
}

}  // namespace morva
