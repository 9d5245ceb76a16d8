#include "console/files/FileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace morva {
namespace {

// The target of the link `name`, if the link belongs to this user. Read
// from the link that was checked, so another link put in its place
// meanwhile is not the one followed.
bool OwnLinkTarget(const char* name, char (&target)[PATH_MAX]) {
  int link = ::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (link < 0) return false;
  struct stat st;
  bool own = ::fstat(link, &st) == 0 && S_ISLNK(st.st_mode) && st.st_uid == ::geteuid();
  ssize_t n = own ? ::readlinkat(link, "", target, sizeof target - 1) : -1;
  ::close(link);
  if (n <= 0) return false;
  target[n] = '\0';
  return true;
}

}  // namespace

int OpenByRole(const char* name, int flags, FileRole role) {
  int fd = ::open(name, flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0 || errno != ELOOP || role == FileRole::Own) return fd;
  char target[PATH_MAX];
  if (!OwnLinkTarget(name, target)) {
    errno = ELOOP;
    return -1;
  }
  return ::open(target, flags | O_CLOEXEC, 0666);
}

int WriteAll(int fd, std::string_view bytes, std::optional<off_t> at) {
  while (!bytes.empty()) {
    const ssize_t n = at ? ::pwrite(fd, bytes.data(), bytes.size(), *at) : ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    if (at) *at += n;
  }
  return 0;
}

}  // namespace morva
