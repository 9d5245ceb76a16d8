/*
 * Builds screen rows as CP437 byte strings and sends them to the console line by line. Glyphs
 * arrive as UTF-8 and pass through Cp first, so one glyph is one byte and widths can be counted in
 * bytes. DoubleFrame and SmallBox return finished rows for WriteRows, while RowCanvas sets glyphs
 * at columns of a row whose width stays fixed.
 */
#include "shell/ScreenKit.h"

#include <algorithm>

#include "console/Console.h"
#include "text/Cp437.h"

namespace morva::kit {

std::string Cp(std::u8string_view utf8) {
  return cp437::FromUtf8({reinterpret_cast<const char*>(utf8.data()), utf8.size()});
}

std::string Repeat(std::u8string_view glyph, int count) {
  std::string one = Cp(glyph);
  std::string out;
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

std::string Pad(std::string_view bytes, int width) {
  std::string out(bytes);
  // Text wider than `width` is returned whole, not cut; in DoubleFrame a text over 77 bytes would
  // push the right border out.
  if (static_cast<int>(out.size()) < width) out.append(static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

RowCanvas& RowCanvas::Put(int column, std::u8string_view glyph) { return Put(column, std::string_view(Cp(glyph))); }

RowCanvas& RowCanvas::Put(int column, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::size_t at = static_cast<std::size_t>(column - 1) + i;
    // Column 1 is index 0. Bytes that fall outside the row are dropped, so the row never grows; at
    // column 0 the first byte is lost and the second lands in column 1.
    if (at < bytes_.size()) bytes_[at] = bytes[i];
  }
  return *this;
}

RowCanvas& RowCanvas::Fill(int first, int last, std::u8string_view glyph) {
  std::string one = Cp(glyph);
  for (int c = first; c <= last; ++c) Put(c, std::string_view(one));
  return *this;
}

std::vector<std::string> DoubleFrame(int height, std::initializer_list<FrameText> inside,
                                     std::initializer_list<int> separators) {
  constexpr int kInside = 77;
  std::vector<std::string> rows;
  for (int row = 1; row <= height; ++row) {
    if (row == 1) {
      rows.push_back(Cp(u8"╔") + Repeat(u8"═", kInside) + Cp(u8"╗"));
    } else if (row == height) {
      rows.push_back(Cp(u8"╚") + Repeat(u8"═", kInside) + Cp(u8"╝"));
    } else if (std::find(separators.begin(), separators.end(), row) != separators.end()) {
      rows.push_back(Cp(u8"╠") + Repeat(u8"═", kInside) + Cp(u8"╣"));
    } else {
      std::string_view text;
      for (const FrameText& t : inside) {
        // With two texts for one row the later wins. Text given for the first row, the last row or
        // a separator row is not shown, since those branches come first.
        if (t.row == row) text = t.text;
      }
      rows.push_back(Cp(u8"║") + Pad(text, kInside) + Cp(u8"║"));
    }
  }
  return rows;
}

std::vector<std::string> SmallBox(int indent, int inside) {
  const std::string margin(static_cast<std::size_t>(indent), ' ');
  return {
      margin + Cp(u8"┌") + Repeat(u8"─", inside) + Cp(u8"┐"),
      margin + Cp(u8"│") + Pad("", inside) + Cp(u8"│"),
      margin + Cp(u8"└") + Repeat(u8"─", inside) + Cp(u8"┘"),
  };
}

void WriteRows(Console& console, const std::vector<std::string>& rows) {
  for (const std::string& row : rows) console.WriteLine(row);
}

}  // namespace morva::kit
