#pragma once

#include <cstddef>

#include "console/files/TextFile.h"

namespace morva::test {

// Text files read this many bytes at a time for the scope, so that line ends
// and Ctrl-Z marks fall across the reads (0: the program's own size).
class ReadSize {
 public:
  explicit ReadSize(std::size_t bytes) { TextFile::SetReadSize(bytes); }
  ~ReadSize() { TextFile::SetReadSize(0); }
  ReadSize(const ReadSize&) = delete;
  ReadSize& operator=(const ReadSize&) = delete;
};

}  // namespace morva::test
