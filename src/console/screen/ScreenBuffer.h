#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen/Colours.h"

namespace morva {

// One character cell of the text screen: a CP437 byte in two colours.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = LightGrey;
  std::uint8_t bg = Black;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen with the DOS write rules. Columns and rows count
// from 1, as the screens of the program are laid out.
class ScreenBuffer {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenBuffer();

  void Clear();  // blanks in the current colours, cursor to 1,1
  void SetTextColour(int colour) { fg_ = static_cast<std::uint8_t>(colour & 15); }
  void SetBackground(int colour) { bg_ = static_cast<std::uint8_t>(colour & 15); }
  void MoveTo(int column, int row);

  // Every byte is shown as its glyph; only NewLine moves to the next row.
  void Write(std::string_view bytes);
  void NewLine();

  int column() const { return column_; }
  int row() const { return row_; }
  int textColour() const { return fg_; }
  int background() const { return bg_; }
  const Cell& at(int column, int row) const { return cells_[Index(column, row)]; }

  // Counts every scroll of the screen, so an echo can find its cells again.
  std::uint64_t scrolls() const { return scrolls_; }

  // Grows whenever something is written to the row, so a view need look only
  // at the rows whose number moved since it last drew them.
  std::uint64_t rowVersion(int row) const { return rowVersions_[static_cast<std::size_t>(row - 1)]; }

  // Row text as CP437 bytes, and as UTF-8 glyphs (for tests and messages).
  std::string RowBytes(int row) const;
  std::string RowText(int row) const;

 private:
  static int Index(int column, int row) { return (row - 1) * kColumns + (column - 1); }
  void Advance();
  void Scroll();
  void Touch(int row) { rowVersions_[static_cast<std::size_t>(row - 1)] = ++version_; }
  void TouchAll();

  std::array<Cell, kColumns * kRows> cells_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t fg_ = LightGrey;
  std::uint8_t bg_ = Black;
  std::uint64_t scrolls_ = 0;
  std::uint64_t version_ = 0;
  std::array<std::uint64_t, kRows> rowVersions_{};
};

}  // namespace morva
