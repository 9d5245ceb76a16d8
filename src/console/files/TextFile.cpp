#include "console/files/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/files/DosError.h"
#include "console/files/LineScan.h"
#include "text/WholeNumber.h"

namespace morva {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

int Errno(FileOp op) { return DosErrorFromErrno(errno, op); }

std::size_t readSize = 0;  // 0: the whole read buffer
constexpr std::size_t kReadAlignment = 64;

// Offset of the first CR or LF in p[0..n), or n: one pass over the bytes,
// sixteen at a time where the processor can.
std::size_t FirstLineEnd(const char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCr);
  const __m128i lf = _mm_set1_epi8(kLf);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (hits != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == kCr || p[i] == kLf) return i;
  }
  return n;
}

}  // namespace

TextFile::TextFile(std::string name, FileRole role) : name_(std::move(name)), role_(role) {}

TextFile::~TextFile() { CloseFd(); }

void TextFile::CloseFd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  mode_ = Mode::Closed;
  pending_.clear();
}

int TextFile::OpenFd(int flags) {
  CloseFd();
  // Non-blocking for the open alone: a FIFO put in place of a bank must not
  // hang the program. Only regular files are banks.
  int fd = OpenByRole(name_.c_str(), flags | O_NONBLOCK, role_);
  if (fd < 0) return Errno(FileOp::Open);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return dos::kAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  return 0;
}

int TextFile::Create() {
  int rc = OpenFd(O_WRONLY | O_CREAT | O_TRUNC);
  if (rc == 0) mode_ = Mode::Write;
  return rc;
}

int TextFile::OpenForRead() {
  int rc = OpenFd(O_RDONLY);
  if (rc != 0) return rc;
  mode_ = Mode::Read;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kReadBufferSize + kReadAlignment);
  ResetBuffer();
  return 0;
}

void TextFile::ResetBuffer() {
  pos_ = len_ = 0;
  // A mark found in an earlier pass is found again when the reader gets there.
  physicalEnd_ = sawEndMark_ = markInBlock_ = false;
  readError_ = 0;
}

int TextFile::Rewind() {
  if (mode_ != Mode::Read) return dos::kNotOpenForInput;
  if (::lseek(fd_, 0, SEEK_SET) < 0) return Errno(FileOp::Read);
  ResetBuffer();
  return 0;
}

int TextFile::Close() {
  int rc = 0;
  if (mode_ == Mode::Write) rc = WriteOut(false);
  if (fd_ >= 0 && ::close(fd_) != 0 && rc == 0) rc = Errno(FileOp::Write);
  fd_ = -1;
  CloseFd();
  return rc;
}

int TextFile::Fill() {
  if (physicalEnd_ || sawEndMark_) return 0;
  for (;;) {
    // Blocks start on an aligned address: the kernel copies into a
    // misaligned one several times slower.
    const std::size_t start = (kReadAlignment - reinterpret_cast<std::uintptr_t>(buffer_.get()) % kReadAlignment) %
                              kReadAlignment;
    ssize_t n = ::read(fd_, buffer_.get() + start, readSize == 0 ? kReadBufferSize : readSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return readError_ = Errno(FileOp::Read);
    }
    pos_ = start;
    len_ = start + static_cast<std::size_t>(n);
    if (n == 0) physicalEnd_ = true;
    // The file ends for the readers at its first Ctrl-Z: the block is cut
    // there, and nothing after it is read.
    if (const void* mark = std::memchr(buffer_.get() + start, kEndOfFile, static_cast<std::size_t>(n))) {
      len_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.get());
      markInBlock_ = true;
    } else {
      markInBlock_ = false;
    }
    return 0;
  }
}

int TextFile::PeekChecked(std::uint8_t& c, bool& have) {
  have = false;
  if (mode_ != Mode::Read) return dos::kNotOpenForInput;
  if (readError_ != 0) return readError_;
  if (pos_ == len_) {
    if (markInBlock_) sawEndMark_ = true;
    if (sawEndMark_) return 0;
    if (int rc = Fill(); rc != 0) return rc;
    if (pos_ == len_) {
      if (markInBlock_) sawEndMark_ = true;
      return 0;
    }
  }
  c = static_cast<std::uint8_t>(buffer_[pos_]);
  have = true;
  return 0;
}

Io<bool> TextFile::AtEnd() {
  std::uint8_t c;
  bool have;
  const int rc = PeekChecked(c, have);
  return {rc, !have};
}

Io<std::uint8_t> TextFile::ReadChar() {
  std::uint8_t c;
  bool have;
  const int rc = PeekChecked(c, have);
  if (!have) return {rc, kEndOfFile};
  // At a line end: a blank, and the line end stays for the next line read.
  if (c == kCr || c == kLf) return {0, ' '};
  ++pos_;
  return {0, c};
}

int TextFile::ReadLine(std::string& text, std::size_t maxLength) {
  text.clear();
  for (;;) {
    std::uint8_t c;
    bool have;
    if (int rc = PeekChecked(c, have); rc != 0 || !have) return rc;
    const std::size_t stop = pos_ + FirstLineEnd(buffer_.get() + pos_, len_ - pos_);
    if (text.size() < maxLength) {
      text.append(buffer_.get() + pos_, std::min(stop - pos_, maxLength - text.size()));
    }
    pos_ = stop;
    if (pos_ == len_) continue;  // the line goes on in the next block, or the file ends
    const char end = buffer_[pos_++];
    if (end == kCr) {
      if (int rc = PeekChecked(c, have); rc != 0) return rc;
      if (have && c == kLf) ++pos_;
    }
    return 0;
  }
}

int TextFile::SkipLine() { return SkipLines(1).error; }

Io<std::uint64_t> TextFile::SkipLines(std::uint64_t count) {
  std::uint64_t skipped = 0;
  if (count == 0) return {0, 0};
  linescan::LineCarry carry;
  const int rc = ScanAhead([&](const char* bytes, std::size_t size, std::size_t& taken) {
    const linescan::Scanned scan = linescan::SkipLineEnds(bytes, size, count - skipped, carry);
    skipped += scan.count;
    taken = scan.used;
    return !scan.done;
  });
  if (rc == 0 && skipped < count && carry.inLine) ++skipped;  // a last line without its line end
  return {rc, skipped};
}

int TextFile::SkipBlanks() {
  std::uint8_t c;
  bool have;
  for (;;) {
    if (int rc = PeekChecked(c, have); rc != 0 || !have || c > ' ') return rc;
    ++pos_;
  }
}

Io<std::int16_t> TextFile::ReadInteger() {
  if (int rc = SkipBlanks(); rc != 0) return {rc, 0};
  std::uint8_t c;
  bool have;
  if (int rc = PeekChecked(c, have); rc != 0 || !have) return {rc, 0};
  NumberToken token;
  while (have && !NumberToken::EndsAt(c)) {
    token.Add(static_cast<char>(c));
    ++pos_;
    if (int rc = PeekChecked(c, have); rc != 0) return {rc, 0};
  }
  const auto number = token.Value();
  if (!number) return {dos::kInvalidNumericFormat, 0};
  return {0, *number};
}

int TextFile::Write(std::string_view text) {
  if (mode_ != Mode::Write) return mode_ == Mode::Closed ? dos::kFileNotOpen : dos::kNotOpenForOutput;
  pending_.append(text);
  return pending_.size() >= kBufferSize ? WriteOut(false) : 0;
}

int TextFile::WriteLine(std::string_view text) {
  if (int rc = Write(text); rc != 0) return rc;
  return Write("\r\n");
}

int TextFile::Flush() {
  if (mode_ != Mode::Write) return mode_ == Mode::Closed ? dos::kFileNotOpen : dos::kNotOpenForOutput;
  return WriteOut(true);
}

void TextFile::SetReadSize(std::size_t bytes) { readSize = std::min(bytes, kReadBufferSize); }

int TextFile::WriteOut(bool sync) {
  const int err = WriteAll(fd_, pending_);
  pending_.clear();
  if (err != 0) return DosErrorFromErrno(err, FileOp::Write);
  if (sync && ::fsync(fd_) != 0) return Errno(FileOp::Write);
  return 0;
}

}  // namespace morva
