#include "hosts/files/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "hosts/files/unique_fd.h"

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

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of `bytes` to `fd`; 0 or the errno of the failure.
int WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes = bytes.subspan(static_cast<size_t>(count));
  }
  return 0;
}

// The temporary file being written, for the signal handler that removes it when a signal ends
// docshow meanwhile. Only one output is written at a time.
volatile sig_atomic_t temporary_folder_fd = -1;
char temporary_name[32];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemoveTemporaryAndEnd(int signal_number) {
  if (temporary_folder_fd >= 0) {
    unlinkat(temporary_folder_fd, temporary_name, 0);
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// While it lives, a signal that ends docshow removes the temporary file first; the handlers that
// were there before come back afterwards.
class TemporaryFileGuard {
 public:
  TemporaryFileGuard(int folder_fd, const std::string& name) {
    const size_t length = std::min(name.size(), sizeof temporary_name - 1);
    std::memcpy(temporary_name, name.data(), length);
    temporary_name[length] = '\0';
    temporary_folder_fd = folder_fd;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (size_t k = 0; k < std::size(kEndingSignals); ++k) {
      sigaction(kEndingSignals[k], nullptr, &before_[k]);
      // A signal that was ignored stays ignored.
      if (before_[k].sa_handler != SIG_IGN) {
        sigaction(kEndingSignals[k], &action, nullptr);
      }
    }
  }
  ~TemporaryFileGuard() {
    for (size_t k = 0; k < std::size(kEndingSignals); ++k) {
      sigaction(kEndingSignals[k], &before_[k], nullptr);
    }
    temporary_folder_fd = -1;
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  struct sigaction before_[std::size(kEndingSignals)]{};
};

// Creates a temporary file of a short name in the folder `folder_fd`; its name goes to `name`.
// The ending signals are held back meanwhile, so that none comes between the file's creation and
// the guard that removes it.
int CreateTemporary(int folder_fd, std::string& name) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = ".docshow-" + std::to_string(random() % 1'000'000'000'000ULL);
    const int fd = openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Gives the new file `fd` the permissions and owner of the file it replaces, `existing`, as far
// as the system lets docshow; a new name gets the usual permissions. A set-user or set-group bit
// is not carried over to new contents.
int TakeOverModeAndOwner(int fd, const std::optional<struct stat>& existing) {
  if (!existing) {
    return fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  }
  // The owner first: changing it can clear the mode's special bits. Only root may give a file
  // away; anyone may give it one of their own groups. Neither is an error when refused.
  if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
    (void)!fchown(fd, static_cast<uid_t>(-1), existing->st_gid);
  }
  return fchmod(fd, existing->st_mode & 0777) == 0 ? 0 : errno;
}

// Replaces the regular file (or the name not yet there) `path` with `bytes` all at once; errors
// name `shown`, the path as the user gave it.
Status ReplaceAtomically(const std::filesystem::path& path, const std::string& shown,
                         std::span<const uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string file_name = path.filename().string();
  std::optional<struct stat> existing;
  if (struct stat info{}; stat(path.c_str(), &info) == 0) {
    existing = info;
    // As cp does, a file that may not be written is not replaced, though its folder may be
    // written; root, whom access() lets write anything, is held to the file's write bits.
    if ((info.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return Error{"cannot write " + shown + ": it is read-only (no write permission)"};
    }
  }
  const UniqueFd folder_fd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder_fd.valid()) {
    return Error{Failure("write", shown, errno)};
  }
  sigset_t ending{};
  sigset_t before{};
  sigemptyset(&ending);
  for (const int signal_number : kEndingSignals) {
    sigaddset(&ending, signal_number);
  }
  sigprocmask(SIG_BLOCK, &ending, &before);
  std::string temp_name;
  UniqueFd fd(CreateTemporary(folder_fd.get(), temp_name));
  if (!fd.valid()) {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return Error{Failure("write", shown, error)};
  }
  int error = 0;
  {
    const TemporaryFileGuard guard(folder_fd.get(), temp_name);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    error = WriteAll(fd.get(), bytes);
    if (error == 0) {
      error = TakeOverModeAndOwner(fd.get(), existing);
    }
    if (error == 0 && fsync(fd.get()) != 0) {
      error = errno;
    }
    if (const int closed = fd.Close(); closed != 0 && error == 0) {
      error = closed;
    }
    if (error == 0 &&
        renameat(folder_fd.get(), temp_name.c_str(), folder_fd.get(), file_name.c_str()) != 0) {
      error = errno;
    }
    if (error != 0) {
      unlinkat(folder_fd.get(), temp_name.c_str(), 0);
    }
  }
  if (error != 0) {
    return Error{Failure("write", shown, error)};
  }
  return Ok{};
}

// Writes into the device or FIFO `path` as it stands, once it is sure to be the node `expected`.
Status WriteIntoNode(const std::string& path, const struct stat& expected,
                     std::span<const uint8_t> bytes) {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting for one.
  UniqueFd fd(open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ENXIO && S_ISFIFO(expected.st_mode)) {
      return Error{"cannot write " + path + ": it is a FIFO that no process reads"};
    }
    return Error{Failure("write", path, errno)};
  }
  struct stat opened {};
  if (fstat(fd.get(), &opened) != 0 || !SameFile(opened, expected)) {
    return Error{"cannot write " + path + ": it changed while it was being opened"};
  }
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  int error = WriteAll(fd.get(), bytes);
  if (const int closed = fd.Close(); closed != 0 && error == 0) {
    error = closed;
  }
  if (error != 0) {
    return Error{Failure("write", path, error)};
  }
  return Ok{};
}

}  // namespace

Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t max_bytes,
                                           FileKinds kinds) {
  // Only a regular file: O_NONBLOCK keeps the open of a FIFO that nobody writes from waiting
  // for a writer, and the FIFO is then refused. Any file: a FIFO waits for its writer, as cat
  // waits.
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY |
                                           (kinds == FileKinds::kRegularOnly ? O_NONBLOCK : 0)));
  if (!fd.valid()) {
    return Error{Failure("read", path, errno)};
  }
  // Read straight into the vector, sized from the file where it tells its size, so that the
  // bytes are held once. One byte more than allowed tells a file of exactly the bound from a
  // longer one.
  constexpr size_t kUnsizedRead = size_t{1} << 16;
  std::vector<uint8_t> bytes;
  struct stat info {};
  const bool sized = fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
  if (!sized && kinds == FileKinds::kRegularOnly) {
    return Error{"cannot read " + path + ": it is not a regular file"};
  }
  if (kinds == FileKinds::kRegularOnly) {
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  }
  size_t next_read = sized ? static_cast<size_t>(info.st_size) + 1 : kUnsizedRead;
  for (;;) {
    const size_t filled = bytes.size();
    const size_t asked = std::min(next_read, max_bytes + 1 - filled);
    bytes.resize(filled + asked);
    const ssize_t count = read(fd.get(), bytes.data() + filled, asked);
    bytes.resize(filled + static_cast<size_t>(std::max<ssize_t>(count, 0)));
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Error{Failure("read", path, errno)};
    }
    if (count == 0) {
      break;
    }
    // A file read to its size only needs the read that finds its end; one that grows, or a
    // pipe, is read in steps as large as what came so far.
    next_read =
        sized && static_cast<size_t>(count) < asked ? 1 : std::max(kUnsizedRead, bytes.size());
    if (bytes.size() > max_bytes) {
      return Error{"cannot read " + path + ": too large (more than " + std::to_string(max_bytes) +
                   " bytes)"};
    }
  }
  return bytes;
}

Status RefuseOverwritingInputs(const std::string& output, std::span<const NamedInput> inputs) {
  for (const NamedInput& input : inputs) {
    std::error_code error;
    if (!input.path.empty() && std::filesystem::equivalent(input.path, output, error)) {
      return Error{"cannot write " + output + ": it is " + input.role + " itself"};
    }
  }
  return Ok{};
}

Status WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (path.empty()) {
    return Error{"cannot write an output file of no name"};
  }
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      return Error{Failure("write", path, errno)};
    }
    return ReplaceAtomically(path, path, bytes);
  }
  struct stat target = link;
  if (S_ISLNK(link.st_mode) && stat(path.c_str(), &target) != 0) {
    return Error{"cannot write " + path + ": it is a symbolic link to nothing (" +
                 std::strerror(errno) + ")"};
  }
  struct stat output {};
  if (fstat(STDOUT_FILENO, &output) == 0 && SameFile(output, target)) {
    const int error = WriteAll(STDOUT_FILENO, bytes);
    if (error != 0) {
      return Error{Failure("write", path, error)};
    }
    return Ok{};
  }
  if (S_ISREG(target.st_mode)) {
    if (!S_ISLNK(link.st_mode)) {
      return ReplaceAtomically(path, path, bytes);
    }
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) {
      return Error{"cannot write " + path + ": " + error.message()};
    }
    return ReplaceAtomically(resolved, path, bytes);
  }
  if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)) {
    return WriteIntoNode(path, target, bytes);
  }
  const char* kind = S_ISDIR(target.st_mode)    ? "a folder"
                     : S_ISBLK(target.st_mode)  ? "a block device"
                     : S_ISSOCK(target.st_mode) ? "a socket"
                                                : "not a regular file";
  return Error{"cannot write " + path + ": it is " + kind + ", which docshow does not replace"};
}

}  // namespace docshow::hosts
