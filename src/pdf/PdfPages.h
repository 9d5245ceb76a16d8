#pragma once

#include <cairo.h>

#include <stdexcept>
#include <string>

#include "console/files/ReplacingFile.h"
#include "pdf/Pagination.h"
#include "pdf/Paper.h"

namespace morva::pdf {

// The font Debian's fonts-dejavu-core installs.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Why a PDF could not be made, in words for the user.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A monospaced font loaded from its file, not looked up through the
// system's font configuration, so that every machine lays the pages out
// alike.
class MonoFont {
 public:
  // Throws PdfError when the file is missing or holds no font.
  explicit MonoFont(const std::string& path);
  ~MonoFont();
  MonoFont(const MonoFont&) = delete;
  MonoFont& operator=(const MonoFont&) = delete;

  cairo_font_face_t* Face() const { return face_; }

 private:
  cairo_font_face_t* face_ = nullptr;
};

// The pages as a PDF written to a file descriptor, each sent on when it
// ends. kColumns glyphs fill the width between side margins of 18 mm, which
// sets the font size (10.2 points on A4, 10.6 on Letter). Rows follow at the
// font's own line spacing, so that box-drawing glyphs join up, between top
// and bottom margins of 18 mm (62 rows on A4, 55 on Letter). The page
// number, as "- 7 -", stands centred 10 mm above the bottom edge.
class PdfPages final : public PageSink {
 public:
  PdfPages(const MonoFont& font, Paper paper, ReplacingFile& file);
  ~PdfPages() override;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  int RowsPerPage() const { return rowsPerPage_; }

  void ShowRow(int row, std::string_view text) override;
  // Throws PdfError when the page could not be written.
  void EndPage(int number) override;
  // Writes the rest of the document; throws PdfError when it could not.
  void Finish();

 private:
  // cairo hands its output over a few bytes at a time.
  struct Output {
    ReplacingFile& file;
    int error = 0;  // errno of a failed write
    std::string buffer;
    bool Flush();
  };
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
  void Check() const;

  Output output_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PageSize size_;
  double advance_ = 0;  // one column
  double lineHeight_ = 0;
  double firstBaseline_ = 0;
  int rowsPerPage_ = 0;
  std::string text_;  // the row, ended by a NUL for cairo
};

}  // namespace morva::pdf
