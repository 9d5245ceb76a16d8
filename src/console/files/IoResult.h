#pragma once

namespace morva {

// What a file operation gives when it also reads something: the DOS error
// number (0 for success) and the value read.
template <class T>
struct [[nodiscard]] Io {
  int error = 0;
  T value{};
};

}  // namespace morva
