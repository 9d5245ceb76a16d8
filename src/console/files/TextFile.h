#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/files/FileOpen.h"
#include "console/files/IoResult.h"

namespace morva {

// A text file of the program, by the DOS text conventions: lines written end
// in CR LF; readers end a line at CR (skipping one LF after it) or at a lone
// LF, stop at the first Ctrl-Z, and read at most 255 characters of a line,
// skipping the rest in constant memory. Every operation gives 0 or a DOS
// error number; the caller decides which failures are tested. Banks grow
// only through a GuardedCommit.
class TextFile {
 public:
  static constexpr std::size_t kMaxLine = 255;
  static constexpr std::uint8_t kEndOfFile = 26;

  TextFile(std::string name, FileRole role);
  ~TextFile();  // closes; output not yet flushed is lost, as after a crash
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  const std::string& name() const { return name_; }

  // Opening. Create makes the file empty. OpenForRead starts at the first
  // line; Rewind goes back there.
  [[nodiscard]] int Create();
  [[nodiscard]] int OpenForRead();
  [[nodiscard]] int Rewind();
  [[nodiscard]] int Close();  // writes out pending output first

  // Reading.
  Io<bool> AtEnd();                 // physical end, or a Ctrl-Z next
  Io<std::uint8_t> ReadChar();      // Ctrl-Z at the end; a blank at a line end
  // The line into `text` (its storage reused), then past the line end.
  [[nodiscard]] int ReadLine(std::string& text, std::size_t maxLength = kMaxLine);
  [[nodiscard]] int SkipLine();
  // Up to `count` lines skipped: how many, fewer at the end of the file.
  Io<std::uint64_t> SkipLines(std::uint64_t count);
  // The bytes read ahead handed to `take(bytes, size, taken)` a block at a
  // time, for scans over many lines at once: it sets how many it took, and
  // gives true (having taken them all) to be handed the next block. Ends at
  // the end of the file for the readers.
  template <typename Take>
  [[nodiscard]] int ScanAhead(Take take);
  [[nodiscard]] int SkipBlanks();  // blanks, control characters and line ends
  // Blanks and line ends skipped, then a whole number up to the next blank
  // or line end (106 when it is not one). At the end of the file: 0.
  Io<std::int16_t> ReadInteger();

  // Writing, buffered. Flush hands everything to the file and makes it
  // reach the disk.
  [[nodiscard]] int Write(std::string_view text);
  [[nodiscard]] int WriteLine(std::string_view text);
  [[nodiscard]] int Flush();

  // How many bytes each read asks for, up to the read buffer's size (0: that
  // size); tests make it small to put line ends across blocks.
  static void SetReadSize(std::size_t bytes);

 private:
  enum class Mode : std::uint8_t { Closed, Read, Write };

  int OpenFd(int flags);
  int Fill();  // more bytes into the read buffer; 0 with none at the end
  void ResetBuffer();
  int PeekChecked(std::uint8_t& c, bool& have);
  int WriteOut(bool sync);
  void CloseFd();

  std::string name_;
  FileRole role_;
  int fd_ = -1;
  Mode mode_ = Mode::Closed;

  // Output is handed to the file once this much is pending.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  // Reading: a fixed buffer, whatever the size of the file, read a block at
  // a time; large enough that the reads cost little beside the scans, small
  // enough to stay in the processor's cache while they run.
  static constexpr std::size_t kReadBufferSize = 256 * 1024;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool physicalEnd_ = false;
  bool markInBlock_ = false;  // a Ctrl-Z stands at len_
  bool sawEndMark_ = false;
  int readError_ = 0;

  // Writing.
  std::string pending_;
};

template <typename Take>
int TextFile::ScanAhead(Take take) {
  for (;;) {
    std::uint8_t c;
    bool have;
    if (int rc = PeekChecked(c, have); rc != 0 || !have) return rc;
    std::size_t taken = 0;
    const bool more = take(static_cast<const char*>(buffer_.get() + pos_), len_ - pos_, taken);
    pos_ += taken;
    if (!more) return 0;
  }
}

}  // namespace morva
