#include "pdf/PrintoutReader.h"

#include "text/Cp437.h"
#include "text/StoredText.h"
#include "text/Utf8.h"

namespace morva::pdf {
namespace {

constexpr std::size_t kSegment = 4096;

// Where a segment of `bytes` may end without cutting a UTF-8 sequence short.
std::size_t SafeCut(std::string_view bytes) {
  const std::size_t size = bytes.size();
  for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if (byte < 0x80) return size;
    if (byte < 0xC0) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? size - back : size;
  }
  return size;
}

}  // namespace

void PrintoutReader::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') continue;
    }
    if (c == '\r' || c == '\n') {
      afterCr_ = c == '\r';
      if (afterFormFeed_) {
        afterFormFeed_ = false;
      } else {
        EndLine();
      }
      continue;
    }
    if (c == '\f') {
      if (lineBytes_ > 0) EndLine();
      paginator_.FormFeed();
      afterFormFeed_ = true;
      continue;
    }
    afterFormFeed_ = false;
    pending_.push_back(c);
    ++lineBytes_;
    blanksOnly_ = blanksOnly_ && c == ' ';
    if (pending_.size() >= kSegment) Decode(false);
  }
}

void PrintoutReader::Finish() {
  if (lineBytes_ > 0) EndLine();
  paginator_.Finish();
}

void PrintoutReader::EndLine() {
  Decode(true);
  if (blanksOnly_ && (lineBytes_ == 1 || lineBytes_ == 2)) paginator_.StartQuestion();
  paginator_.AddRow(row_);
  row_.clear();
  rowGlyphs_ = 0;
  lineBytes_ = 0;
  blanksOnly_ = true;
  encoding_ = Encoding::Undecided;
}

void PrintoutReader::Decode(bool wholeLine) {
  const std::size_t end = wholeLine ? pending_.size() : SafeCut(pending_);
  const std::string_view bytes = std::string_view(pending_).substr(0, end);
  if (encoding_ == Encoding::Undecided) {
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) encoding_ = utf8::IsMultibyteText(bytes) ? Encoding::Utf8 : Encoding::Cp437;
  }
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto byte = static_cast<std::uint8_t>(bytes[pos]);
    if (encoding_ != Encoding::Utf8) {
      AddGlyph(cp437::ToUnicode(byte));
      ++pos;
      continue;
    }
    // In a UTF-8 line, a byte that is no character (only a line longer than a
    // segment can hold one) shows as in CP437, and a character as the
    // printer shows it: a control character never goes into the PDF's text.
    const char32_t c = utf8::Next(bytes, pos);
    AddGlyph(c == utf8::kInvalid ? cp437::ToUnicode(byte) : text::ShownUtf8Character(c));
  }
  pending_.erase(0, end);
}

void PrintoutReader::AddGlyph(char32_t glyph) {
  if (rowGlyphs_ == kColumns) {
    paginator_.AddRow(row_);
    row_.clear();
    rowGlyphs_ = 0;
  }
  utf8::Append(row_, glyph);
  ++rowGlyphs_;
}

}  // namespace morva::pdf
