#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace morva {

// Who a file under a fixed name belongs to, which decides whether a
// symbolic link in its place is followed. In a folder that several users
// can write, anyone could put a link there that points at another user's
// files.
enum class FileRole {
  // A bank: a link is followed only when it belongs to the user running
  // the program (the rule the kernel applies to links in sticky folders).
  Bank,
  // A file the program creates or empties itself (scratch files, the answer
  // key, the lock and journal, the default printer file): never opened
  // through a link.
  Own,
};

// open(2) with the rule of the role; the descriptor, or -1 with errno set
// (ELOOP for a link that is not followed).
int OpenByRole(const char* name, int flags, FileRole role);

// All of `bytes` written to `fd` (at the offset `at` when given, else where
// the file stands), going on after interruptions and partial writes: 0, or
// the errno of the write that failed (EIO for one that took nothing).
int WriteAll(int fd, std::string_view bytes, std::optional<off_t> at = std::nullopt);

}  // namespace morva
