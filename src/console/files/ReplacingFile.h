#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morva {

// A file that takes the place of another whole: written beside it under a
// name no one else uses and put under its name only when complete and on
// the disk, so that a write cut short never leaves half a file in its place,
// and a link planted under the name is replaced, never written through. It
// gets the permissions a file created the usual way would. Until it is put
// in place, the file beside is removed when this is dropped; with
// Cleanup::AlsoOnSignal also when SIGINT, SIGTERM or SIGHUP ends the program
// meanwhile (for the commands: the menus have handlers of their own). Only
// one file at a time may ask for that.
// Every operation gives 0 or an errno.
class ReplacingFile {
 public:
  enum class Cleanup : std::uint8_t { OnDrop, AlsoOnSignal };

  explicit ReplacingFile(std::string target, Cleanup cleanup = Cleanup::OnDrop);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  [[nodiscard]] int Open();
  [[nodiscard]] int Write(std::string_view bytes);
  // On the disk, then under the target's name.
  [[nodiscard]] int Commit();

 private:
  void Remove();

  std::string target_;
  std::string temporary_;
  Cleanup cleanup_;
  int fd_ = -1;
};

}  // namespace morva
