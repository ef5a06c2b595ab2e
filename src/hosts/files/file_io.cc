#include "hosts/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace docshow::hosts {
namespace {

std::string Failure(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " " + path + ": " + std::strerror(error);
}

// The permissions a newly created file gets, as open(2) would give it.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return Error{Failure("read", path, errno)};
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int error = errno;
      close(fd);
      return Error{Failure("read", path, error)};
    }
    if (count == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  close(fd);
  return bytes;
}

Status WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  // Beside the target, so that the rename stays inside one file system.
  std::string temp_path = path + ".XXXXXX";
  const int fd = mkstemp(temp_path.data());
  if (fd < 0) {
    return Error{Failure("write", path, errno)};
  }
  const auto fail = [&](int error) -> Status {
    close(fd);
    unlink(temp_path.c_str());
    return Error{Failure("write", path, error)};
  };
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail(errno);
    }
    written += static_cast<size_t>(count);
  }
  if (fchmod(fd, NewFileMode()) != 0 || fsync(fd) != 0) {
    return fail(errno);
  }
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temp_path.c_str());
    return Error{Failure("write", path, error)};
  }
  if (rename(temp_path.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temp_path.c_str());
    return Error{Failure("write", path, error)};
  }
  return Ok{};
}

}  // namespace docshow::hosts
