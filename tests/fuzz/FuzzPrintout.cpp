// Printer output of any bytes, as `morva pdf` reads it: every row it lays
// out is UTF-8 without control characters, at most a line of glyphs, on a
// row of its page, the pages numbered in order; and the bytes fed in pieces
// of any size give the same pages as fed whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pdf/Pagination.h"
#include "pdf/PrintoutReader.h"
#include "text/Utf8.h"

namespace {

using morva::pdf::kColumns;

void Check(bool ok) {
  if (!ok) std::abort();
}

class CheckedPages final : public morva::pdf::PageSink {
 public:
  explicit CheckedPages(int rowsPerPage) : rowsPerPage_(rowsPerPage) {}

  void ShowRow(int row, std::string_view text) override {
    Check(row >= 0 && row < rowsPerPage_ && row > lastRow_);
    lastRow_ = row;
    Check(morva::utf8::IsValid(text));
    int glyphs = 0;
    for (std::size_t pos = 0; pos < text.size(); ++glyphs) {
      const char32_t c = morva::utf8::Next(text, pos);
      Check(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0));
    }
    Check(glyphs <= kColumns);
    pages_ += std::to_string(row) + ':' + std::string(text) + '\n';
    Check(pages_.size() < (64u << 20));
  }

  void EndPage(int number) override {
    Check(number == ++lastPage_);
    lastRow_ = -1;
    pages_ += "--\n";
  }

  const std::string& pages() const { return pages_; }

 private:
  const int rowsPerPage_;
  int lastRow_ = -1;
  int lastPage_ = 0;
  std::string pages_;
};

// The pages of `bytes`, fed `piece` bytes at a time (0: all at once).
std::string Lay(std::string_view bytes, int rowsPerPage, std::size_t piece) {
  CheckedPages pages(rowsPerPage);
  morva::pdf::Paginator paginator(rowsPerPage, pages);
  morva::pdf::PrintoutReader reader(paginator);
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += piece) reader.Feed(bytes.substr(at, piece));
  reader.Finish();
  return pages.pages();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int rowsPerPage = 1 + data[0] % 70;
  const std::size_t piece = 1 + data[0] / 70;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  Check(Lay(bytes, rowsPerPage, 0) == Lay(bytes, rowsPerPage, piece));
  return 0;
}
