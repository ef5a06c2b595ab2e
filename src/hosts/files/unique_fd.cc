/*
 * Hands over, replaces and closes the single descriptor a UniqueFd holds, with -1 standing for
 * none.
 */
#include "hosts/files/unique_fd.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace docshow::hosts {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Reset(other.Release());
  }
  return *this;
}

int UniqueFd::Release() { return std::exchange(fd_, -1); }

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0 && fd_ != fd) {
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

int UniqueFd::Close() {
  // Given up before the close, so that the destructor does not close the same number again after a
  // failure.
  const int fd = Release();
  if (fd < 0 || ::close(fd) == 0) {
    return 0;
  }
  return errno;
}

}  // namespace docshow::hosts
