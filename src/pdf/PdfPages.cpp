/*
 * Draws rows of text with cairo and streams the PDF into a ReplacingFile. MonoFont hands cairo a
 * FreeType face along with the duty of freeing it; the PdfPages constructor measures that face and
 * derives the layout that the later calls use. cairo passes its bytes to Write, which gathers them
 * in output_ until a block is full. Errors are held in cairo's status and in output_.error until
 * Check throws them.
 */
#include "pdf/PdfPages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace morva::pdf {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kSideMargin = 18 * kPointsPerMm;
constexpr double kTopMargin = 18 * kPointsPerMm;
constexpr double kBottomMargin = 18 * kPointsPerMm;
constexpr double kFootBaseline = 10 * kPointsPerMm;  // above the bottom edge
constexpr std::size_t kOutputBuffer = 65536;

// FreeType's library and face live as long as cairo keeps the font face,
// which may be past the MonoFont that made it.
struct FreeTypeFont {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// The face belongs to the library, so it goes first; null marks a part that was never made, as
// after a failed load.
void DestroyFreeTypeFont(void* data) {
  auto* font = static_cast<FreeTypeFont*>(data);
  if (font->face != nullptr) FT_Done_Face(font->face);
  if (font->library != nullptr) FT_Done_FreeType(font->library);
  delete font;
}

const cairo_user_data_key_t kFreeTypeKey{};

}  // namespace

MonoFont::MonoFont(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    throw PdfError("the font " + path + " is missing (" + std::strerror(errno) +
                   "); it comes with the Debian package fonts-dejavu-core");
  }
  auto* font = new FreeTypeFont;
  FT_Error error = FT_Init_FreeType(&font->library);
  if (error == 0) error = FT_New_Face(font->library, path.c_str(), 0, &font->face);
  if (error != 0) {
    DestroyFreeTypeFont(font);
    throw PdfError("the font " + path + " could not be read (FreeType error " + std::to_string(error) + ")");
  }
  face_ = cairo_ft_font_face_create_for_ft_face(font->face, 0);
  // Once the user data is attached, cairo frees the FreeType objects together with the font face.
  // If that fails they are still ours to free, after the cairo face that points to them.
  if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face_, &kFreeTypeKey, font, DestroyFreeTypeFont) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face_);
    DestroyFreeTypeFont(font);
    throw PdfError("out of memory loading the font " + path);
  }
}

MonoFont::~MonoFont() { cairo_font_face_destroy(face_); }

bool PdfPages::Output::Flush() {
  if (error == 0) error = file.Write(buffer);
  buffer.clear();
  return error == 0;
}

cairo_status_t PdfPages::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = *static_cast<Output*>(closure);
  out.buffer.append(reinterpret_cast<const char*>(data), length);
  if (out.buffer.size() >= kOutputBuffer && !out.Flush()) return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

PdfPages::PdfPages(const MonoFont& font, Paper paper, ReplacingFile& file) : output_{file, 0, {}}, size_(SizeOf(paper)) {
  output_.buffer.reserve(kOutputBuffer + 4096);
  surface_ = cairo_pdf_surface_create_for_stream(Write, &output_, size_.width, size_.height);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "MORVA");
  cr_ = cairo_create(surface_);
  cairo_set_font_face(cr_, font.Face());
  cairo_font_options_t* options = cairo_font_options_create();
  // With metrics hinting on, an advance such as 0.6 at size 1 would be rounded to a whole unit,
  // and the font size worked out from it below would be wrong.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);

  // The advance of one glyph at size 1 sets the size that fits the columns.
  cairo_set_font_size(cr_, 1.0);
  cairo_text_extents_t glyph;
  cairo_text_extents(cr_, "0", &glyph);
  const double fontSize = (size_.width - 2 * kSideMargin) / (kColumns * glyph.x_advance);
  cairo_set_font_size(cr_, fontSize);
  cairo_font_extents_t extents;
  cairo_font_extents(cr_, &extents);
  advance_ = glyph.x_advance * fontSize;
  lineHeight_ = extents.height;
  firstBaseline_ = kTopMargin + extents.ascent;
  // The cast drops a part row: on A4, 841.89 less two margins of 51.02 leaves 739.84 points, and a
  // rest smaller than one line height stays blank.
  rowsPerPage_ = static_cast<int>((size_.height - kTopMargin - kBottomMargin) / lineHeight_);
  cairo_set_source_rgb(cr_, 0, 0, 0);
  Check();
}

// Without Finish, as after an exception, destroying the surface can still make cairo write through
// output_, so the file must outlive this object.
PdfPages::~PdfPages() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Rows count from 0 and are placed by number, so skipping an empty one does not move the next.
// Errors wait for EndPage.
void PdfPages::ShowRow(int row, std::string_view text) {
  if (text.empty()) return;
  cairo_move_to(cr_, kSideMargin, firstBaseline_ + row * lineHeight_);
  text_.assign(text);
  cairo_show_text(cr_, text_.c_str());
}

void PdfPages::EndPage(int number) {
  const std::string foot = "- " + std::to_string(number) + " -";
  // The width is the character count times one column: "- 7 -" takes 5 columns, "- 10 -" takes 6.
  cairo_move_to(cr_, (size_.width - static_cast<double>(foot.size()) * advance_) / 2, size_.height - kFootBaseline);
  cairo_show_text(cr_, foot.c_str());
  cairo_show_page(cr_);
  Check();
}

void PdfPages::Finish() {
  cairo_surface_finish(surface_);
  // The last bytes may not fill the buffer, so they are sent on here; Check then reports a failure
  // that cairo never saw.
  output_.Flush();
  Check();
}

void PdfPages::Check() const {
  cairo_status_t status = cairo_status(cr_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  // A failed write can leave cairo in error too; the errno is tested first because it names the
  // cause.
  if (output_.error != 0) throw PdfError(std::strerror(output_.error));
  if (status != CAIRO_STATUS_SUCCESS) throw PdfError(cairo_status_to_string(status));
}

}  // namespace morva::pdf
