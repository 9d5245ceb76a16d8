#include "pdf/PdfCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "pdf/Pagination.h"
#include "pdf/PrintoutReader.h"

namespace morva::pdf {
namespace {

constexpr std::size_t kBlock = 65536;

// The temporary file beside the output, removed unless it was put under the
// output's name; also when a signal ends the program half way.
char gTemporary[4096];
volatile sig_atomic_t gTemporaryNamed = 0;

extern "C" void RemoveTemporaryAndDie(int number) {
  if (gTemporaryNamed != 0) ::unlink(gTemporary);
  ::signal(number, SIG_DFL);
  ::raise(number);
}

class TemporaryFile {
 public:
  // Throws PdfError when the directory of `target` takes no new file.
  explicit TemporaryFile(const std::string& target) {
    const std::filesystem::path path(target);
    const std::string pattern = (path.parent_path() / std::string(".").append(path.filename().string()).append(".XXXXXX")).string();
    if (pattern.size() >= sizeof gTemporary) throw PdfError(std::strerror(ENAMETOOLONG));
    std::memcpy(gTemporary, pattern.c_str(), pattern.size() + 1);
    fd_ = ::mkstemp(gTemporary);
    if (fd_ < 0) throw PdfError(std::strerror(errno));
    gTemporaryNamed = 1;
    // mkstemp makes the file private; the PDF gets what a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndDie;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
      // A signal the caller ignores (nohup) stays ignored.
      ::sigaction(kSignals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
  }

  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (gTemporaryNamed != 0) ::unlink(gTemporary);
    gTemporaryNamed = 0;
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }

  // Puts the complete file under `target`'s name.
  void Commit(const std::string& target) {
    if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0) throw PdfError(std::strerror(errno));
    if (::rename(gTemporary, target.c_str()) != 0) throw PdfError(std::strerror(errno));
    gTemporaryNamed = 0;
  }

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  int fd_ = -1;
  struct sigaction saved_[3] {};
};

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
  std::size_t got = std::fread(block.data(), 1, block.size(), input);
  if (got == 0) {
    if (std::ferror(input) != 0) return Fail(err, "cannot read " + inputName + ": " + std::strerror(errno));
    // A printer that is sent nothing prints no page: an earlier PDF stays.
    err << "morva pdf: nothing to print; " << output << " is left as it was\n";
    return 0;
  }
  try {
    TemporaryFile temporary(output);
    PdfPages pages(*font, options.paper ? *options.paper : SystemPaper(options.paperConfig), temporary.Fd());
    Paginator paginator(pages.RowsPerPage(), pages);
    PrintoutReader reader(paginator);
    while (got > 0) {
      reader.Feed(std::string_view(block.data(), got));
      got = std::fread(block.data(), 1, block.size(), input);
    }
    if (std::ferror(input) != 0) return Fail(err, "cannot read " + inputName + ": " + std::strerror(errno));
    reader.Finish();
    pages.Finish();
    temporary.Commit(output);
  } catch (const PdfError& error) {
    return Fail(err, "cannot write " + output + ": " + error.what());
  }
  return 0;
}

}  // namespace morva::pdf
