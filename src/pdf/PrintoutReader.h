#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pdf/Pagination.h"

namespace morva::pdf {

// Turns printer output into rows of glyphs for a Paginator, as it comes.
//
// A line ends at LF, or at CR (one LF right after it belongs to it). Each
// line is read on its own as UTF-8 when it is well-formed UTF-8 and holds a
// multibyte sequence, else as CP437, every byte shown as its glyph; control
// bytes show their CP437 glyphs in either. A line of one or two blanks is the
// spacer line that starts a question. A line longer than kColumns glyphs goes
// on over the next rows.
//
// A form feed ends the page wherever it stands: text before it in its line
// is a line of its own, the text after it starts the next page, and a line
// end right after it ends nothing.
class PrintoutReader {
 public:
  explicit PrintoutReader(Paginator& paginator) : paginator_(paginator) {}

  void Feed(std::string_view bytes);
  // The end of the input (a last line without a line end included).
  void Finish();

 private:
  enum class Encoding { Undecided, Utf8, Cp437 };

  void EndLine();
  void Decode(bool wholeLine);
  void AddGlyph(char32_t glyph);

  Paginator& paginator_;
  // The bytes of the current line not yet decoded. A line longer than a
  // segment is decoded a segment at a time, its encoding decided by the first
  // segment that is not plain ASCII, so that memory does not grow with it.
  std::string pending_;
  std::size_t lineBytes_ = 0;
  bool blanksOnly_ = true;
  Encoding encoding_ = Encoding::Undecided;
  bool afterCr_ = false;
  bool afterFormFeed_ = false;
  std::string row_;  // UTF-8
  int rowGlyphs_ = 0;
};

}  // namespace morva::pdf
