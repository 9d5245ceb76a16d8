/*
 * Reads a stream through one buffer and cuts it into lines. Fill keeps the unread bytes between
 * pos_ and end_, Take and Skip consume them while counting LFs, and InputLines builds its lines on
 * top. Fill may move the buffer's content, so a view from Ahead holds only until the next call
 * that fills.
 */
#include "exchange/InputBytes.h"

#include <algorithm>
#include <cstring>

namespace morva::exchange {
namespace {
constexpr std::size_t kBlock = 64u << 10;
}

InputBytes::InputBytes(std::istream& in) : in_(in), buffer_(kBlock) { Take("\xEF\xBB\xBF"); }

bool InputBytes::Fill(std::size_t wanted) {
  if (end_ - pos_ >= wanted) return true;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  // Ends only when enough bytes are there or the stream fails, so `wanted` must not exceed kBlock.
  while (end_ < wanted && in_) {
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    end_ += static_cast<std::size_t>(in_.gcount());
  }
  return end_ >= wanted;
}

bool InputBytes::Take(std::string_view text) {
  if (!Fill(text.size()) || std::string_view(buffer_.data() + pos_, text.size()) != text) return false;
  for (std::size_t i = 0; i < text.size(); ++i) Get();
  return true;
}

void InputBytes::Skip(std::size_t n) {
  line_ += std::count(buffer_.data() + pos_, buffer_.data() + pos_ + n, '\n');
  pos_ += n;
}

bool InputLines::Next(std::string& line, long& number) {
  line.clear();
  if (pendingLf_) bytes_.Take("\n");
  pendingLf_ = false;
  std::string_view ahead = bytes_.Ahead();
  if (ahead.empty()) return false;
  number = ++number_;
  for (; !ahead.empty(); ahead = bytes_.Ahead()) {
    const std::size_t end = std::min(ahead.find('\n'), ahead.find('\r'));
    const std::string_view part = ahead.substr(0, end);
    line.append(part.substr(0, kMaxQuestionSource - std::min(line.size(), kMaxQuestionSource)));
    if (end == std::string_view::npos) {
      bytes_.Skip(ahead.size());
      continue;
    }
    pendingLf_ = ahead[end] == '\r';
    bytes_.Skip(end + 1);
    break;
  }
  return true;
}

}  // namespace morva::exchange
