#include "exchange/InputBytes.h"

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

bool InputLines::Next(std::string& line, long& number) {
  line.clear();
  int c = bytes_.Get();
  if (pendingLf_ && c == '\n') c = bytes_.Get();
  pendingLf_ = false;
  if (c < 0) return false;
  number = ++number_;
  for (; c >= 0 && c != '\n'; c = bytes_.Get()) {
    if (c == '\r') {
      pendingLf_ = true;
      break;
    }
    if (line.size() < kMaxQuestionSource) line.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace morva::exchange
