/*
 * Keeps the screen as a grid of coloured cells with a cursor counted from 1, and stamps changed
 * rows with a version number. Writing advances the cursor, which wraps and scrolls as needed.
 */
#include "console/screen/ScreenBuffer.h"

#include <algorithm>

#include "text/Cp437.h"

namespace morva {

ScreenBuffer::ScreenBuffer() { cells_.fill(Cell{}); }

void ScreenBuffer::Clear() {
  cells_.fill(Cell{' ', fg_, bg_});
  column_ = 1;
  row_ = 1;
  TouchAll();
}

void ScreenBuffer::TouchAll() {
  ++version_;
  rowVersions_.fill(version_);
}

void ScreenBuffer::MoveTo(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  column_ = column;
  row_ = row;
}

void ScreenBuffer::Write(std::string_view bytes) {
  for (char c : bytes) {
    // Bytes are stored as glyphs, control codes included; a 13 here does not end the line.
    cells_[Index(column_, row_)] = Cell{static_cast<std::uint8_t>(c), fg_, bg_};
    Touch(row_);
    Advance();
  }
}

void ScreenBuffer::Advance() {
  // The wrap comes at once, so filling the last cell of the bottom row scrolls.
  if (++column_ <= kColumns) return;
  NewLine();
}

void ScreenBuffer::NewLine() {
  column_ = 1;
  if (row_ < kRows) {
    ++row_;
  } else {
    Scroll();
  }
}

void ScreenBuffer::Scroll() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', fg_, bg_});
  // LineEditor compares this count with the one it saved to find its echoed cells again.
  ++scrolls_;
  TouchAll();
}

std::string ScreenBuffer::RowBytes(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out.push_back(static_cast<char>(at(c, row).ch));
  return out;
}

std::string ScreenBuffer::RowText(int row) const { return cp437::ToUtf8(RowBytes(row)); }

}  // namespace morva
