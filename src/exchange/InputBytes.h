#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace morva::exchange {

// The most of one question of an imported file that is kept in memory. A
// question cannot hold more than a few hundred characters, so a larger one is
// skipped, read past in constant memory.
constexpr std::size_t kMaxQuestionSource = 16u << 20;
constexpr const char* kOversizedQuestion = "larger than the 16 MiB a question may take in the file";

// An imported file read in blocks, with a little look-ahead; a UTF-8
// byte-order mark at its start is skipped.
class InputBytes {
 public:
  explicit InputBytes(std::istream& in);

  // The next byte, or -1 at the end of the file (or at a read error).
  int Get() {
    if (pos_ == end_ && !Fill(1)) return -1;
    const unsigned char byte = static_cast<unsigned char>(buffer_[pos_++]);
    if (byte == '\n') ++line_;
    return byte;
  }
  // Whether the bytes ahead are `text`; if so they are read.
  bool Take(std::string_view text);
  // The bytes read ahead, at least `least` of them unless the file ends
  // first (none only at its end); Skip reads `n` of them.
  std::string_view Ahead(std::size_t least = 1) {
    Fill(least);
    return {buffer_.data() + pos_, end_ - pos_};
  }
  void Skip(std::size_t n);
  // The line the next byte stands on, from 1.
  long line() const { return line_; }
  bool failed() const { return in_.bad(); }

 private:
  bool Fill(std::size_t wanted);  // at least `wanted` bytes ahead, unless the file ends first

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  long line_ = 1;
};

// An imported file read line by line; a line ends at LF, CR LF or CR. A line
// longer than kMaxQuestionSource is cut there, the rest read past.
class InputLines {
 public:
  explicit InputLines(std::istream& in) : bytes_(in) {}

  // The next line and its number; false at the end of the file.
  bool Next(std::string& line, long& number);
  bool failed() const { return bytes_.failed(); }

 private:
  InputBytes bytes_;
  long number_ = 0;
  bool pendingLf_ = false;  // the last line ended at a CR: an LF right after belongs to it
};

}  // namespace morva::exchange
