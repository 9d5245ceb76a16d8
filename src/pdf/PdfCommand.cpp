/*
 * Turns the input into a PDF and the outcome into an exit code. What can fail without touching the
 * output, such as opening the input, loading the font and the first read, is tried before the
 * replacing file is opened. After that, blocks of input pass through the reader and the paginator
 * to the pages, which write into that file. The commit comes last, so a failure on the way leaves
 * the old PDF in place.
 */
#include "pdf/PdfCommand.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "console/files/ReplacingFile.h"
#include "pdf/Pagination.h"
#include "pdf/PrintoutReader.h"

namespace morva::pdf {
namespace {

constexpr std::size_t kBlock = 65536;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

int Fail(std::ostream& err, const std::string& message) {
  err << "morva pdf: " << message << "\n";
  return 1;
}

}  // namespace

int RunPdf(const PdfOptions& options, std::FILE* standardInput, std::ostream& err) {
  const std::string& output = options.output;
  if (output.empty() || std::filesystem::path(output).filename().empty()) {
    return Fail(err, "the output needs a file name (-o FILE.pdf)");
  }
  struct stat st {};
  if (::stat(output.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Fail(err, "cannot write " + output + ": it is a directory");
  }

  const std::string inputName = options.input.empty() ? "standard input" : options.input;
  // Owns only a file opened here; standardInput stays the caller's to close.
  std::unique_ptr<std::FILE, FileCloser> opened;
  std::FILE* input = standardInput;
  if (!options.input.empty()) {
    opened.reset(std::fopen(options.input.c_str(), "rb"));
    if (!opened) return Fail(err, "cannot read " + inputName + ": " + std::strerror(errno));
    input = opened.get();
  }

  std::unique_ptr<MonoFont> font;
  try {
    font = std::make_unique<MonoFont>(options.fontPath);
  } catch (const PdfError& error) {
    return Fail(err, error.what());
  }

  std::string block(kBlock, '\0');
  // The first block is read before the output is opened, since an input of zero bytes must leave
  // it alone; the loop below starts from this block.
  std::size_t got = std::fread(block.data(), 1, block.size(), input);
  if (got == 0) {
    if (std::ferror(input) != 0) return Fail(err, "cannot read " + inputName + ": " + std::strerror(errno));
    // A printer that is sent nothing prints no page: an earlier PDF stays.
    err << "morva pdf: nothing to print; " << output << " is left as it was\n";
    return 0;
  }
  try {
    // A printer command is ended by a signal as often as not: the file
    // beside goes with it.
    ReplacingFile file(output, ReplacingFile::Cleanup::AlsoOnSignal);
    if (const int error = file.Open(); error != 0) throw PdfError(std::strerror(error));
    PdfPages pages(*font, options.paper ? *options.paper : SystemPaper(options.paperConfig), file);
    Paginator paginator(pages.RowsPerPage(), pages);
    PrintoutReader reader(paginator);
    while (got > 0) {
      reader.Feed(std::string_view(block.data(), got));
      got = std::fread(block.data(), 1, block.size(), input);
    }
    // fread gives 0 at the end and on an error alike; returning here skips Commit, so a PDF cut
    // short never takes the output's name.
    if (std::ferror(input) != 0) return Fail(err, "cannot read " + inputName + ": " + std::strerror(errno));
    // The order matters: the reader's last line can still add to a page, pages.Finish writes the
    // end of the document, and only then is there a whole file to commit.
    reader.Finish();
    pages.Finish();
    if (const int error = file.Commit(); error != 0) throw PdfError(std::strerror(error));
  } catch (const PdfError& error) {
    return Fail(err, "cannot write " + output + ": " + error.what());
  }
  return 0;
}

}  // namespace morva::pdf
