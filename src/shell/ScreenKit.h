#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morva {
class Console;
}

// Building blocks of the program's screens, so that each screen is written
// as data: frames, rulers and rows that can be read against the screen.
// Rows are CP437 bytes; glyphs are given as UTF-8 (u8"═").
namespace morva::kit {

std::string Cp(std::u8string_view utf8);                 // CP437 bytes of a UTF-8 text
std::string Repeat(std::u8string_view glyph, int count);
std::string Pad(std::string_view bytes, int width);       // blanks up to width

// A row of a given width that glyphs are put on by column (from 1).
class RowCanvas {
 public:
  explicit RowCanvas(int width) : bytes_(static_cast<std::size_t>(width), ' ') {}
  RowCanvas& Put(int column, std::u8string_view glyph);
  RowCanvas& Put(int column, std::string_view bytes);
  RowCanvas& Fill(int first, int last, std::u8string_view glyph);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A double-line frame 79 columns wide: ╔═╗ on the first row, ╚═╝ on the
// last, and between them ║, the row's inside text padded to 77 columns, ║.
// Rows named as separators are ╠═╣.
struct FrameText {
  int row;
  std::string_view text;
};
std::vector<std::string> DoubleFrame(int height, std::initializer_list<FrameText> inside,
                                     std::initializer_list<int> separators = {});

// A single-line box `inside` columns wide after `indent` blanks, as three
// rows: ┌─┐, │ │ and └─┘ (the small box of the main menu and of the
// invalid-value box).
std::vector<std::string> SmallBox(int indent, int inside);

// Writes each row followed by a line end.
void WriteRows(Console& console, const std::vector<std::string>& rows);

}  // namespace morva::kit
