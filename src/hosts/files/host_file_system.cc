#include "hosts/files/host_file_system.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <system_error>
#include <utility>

#include "image/format.h"
#include "platform/dos_names.h"

extern char** environ;

namespace docshow::hosts {
namespace {

using platform::UpperCase;

// The entry of `folder` that `part` names without regard to case; `part` itself when there is
// none, so that a new file gets the name as written.
std::string MatchEntry(const std::filesystem::path& folder, std::string_view part) {
  std::error_code error;
  if (std::filesystem::exists(folder / part, error)) {
    return std::string(part);
  }
  const std::string wanted = UpperCase(part);
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (UpperCase(name) == wanted) {
      return name;
    }
  }
  return std::string(part);
}

// Writes all of `bytes` to `fd`, or as much as goes; 0 or the errno of the failure, and the count
// written to `written`. A reader that has gone away is an error (EPIPE), never SIGPIPE: the
// signal is held back for the write and taken away again.
int WriteAll(int fd, std::span<const uint8_t> bytes, size_t& written) {
  sigset_t pipe_signal{};
  sigset_t before{};
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
  int error = 0;
  written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      error = count < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(count);
  }
  if (error == EPIPE && !sigismember(&before, SIGPIPE)) {
    constexpr timespec kNoWait{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &kNoWait);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return error;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t written = 0;
  return WriteAll(fd, bytes, written) == 0;
}

bool OpensForWriting(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

// The name as the program gave it, for a message.
std::string Printable(std::string_view name) { return image::PrintableAscii(name); }

// Opens `relative` inside `base` and never outside it: a symbolic link on the way that leads
// out of the folder (by an absolute target, by "..", or through /proc's links to open files) fails
// the open, as does one that would be created there. Where the kernel cannot check that as it
// resolves the name, no symbolic link is followed at all. When nothing opens, errno says why.
UniqueFd OpenBeneath(const std::filesystem::path& base, const std::filesystem::path& relative,
                     int flags) {
  const UniqueFd base_fd(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!base_fd.valid()) {
    return {};
  }
  open_how how{};
  how.flags = static_cast<uint64_t>(flags);
  how.mode = (flags & O_CREAT) != 0 ? 0666 : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  UniqueFd fd(
      static_cast<int>(::syscall(SYS_openat2, base_fd.get(), relative.c_str(), &how, sizeof how)));
  if (!fd.valid() && errno == ENOSYS) {
    // A kernel without openat2 (before Linux 5.6, or a sandbox that keeps it from the program):
    // folder by folder, each opened without following a link.
    UniqueFd folder(::dup(base_fd.get()));
    for (auto part = relative.begin(); folder.valid() && part != relative.end(); ++part) {
      const bool last = std::next(part) == relative.end();
      folder = UniqueFd(last ? ::openat(folder.get(), part->c_str(), flags | O_NOFOLLOW, 0666)
                             : ::openat(folder.get(), part->c_str(),
                                        O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    fd = std::move(folder);
  }
  return fd;
}

// What opening a file gave: the descriptor, or why there is none.
struct Opened {
  UniqueFd fd;
  std::string refusal;
};

// Opens a regular file only: a folder, a pipe or a device below the base folder is refused
// (O_NONBLOCK keeps a pipe with no writer from hanging the open), and so are a file that
// `is_protected` says and a read-only one, for anything but reading. The file is cut to nothing
// only once it is known to be one that may be written.
template <typename ProtectedTest>
Opened OpenRegularFile(const std::filesystem::path& base, const std::filesystem::path& relative,
                       int flags, const ProtectedTest& is_protected) {
  const bool truncate = (flags & O_TRUNC) != 0;
  UniqueFd fd = OpenBeneath(base, relative, (flags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK);
  if (!fd.valid()) {
    // RESOLVE_BENEATH refuses with EXDEV, the link-by-link walk with ELOOP.
    if (errno == EXDEV || errno == ELOOP) {
      return {{}, "a symbolic link on the way leads out of the current folder"};
    }
    if (errno == ENXIO) {
      return {{}, "it is not a regular file"};
    }
    return {{}, std::strerror(errno)};
  }
  if (OpensForWriting(flags) && is_protected(fd.get())) {
    return {{}, "it is the document being shown"};
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {{}, "it is not a regular file"};
  }
  // A file that no one may write is read-only, as DOS's read-only attribute makes it, also for
  // root, whom the system would let write it.
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (OpensForWriting(flags) && (info.st_mode & kAnyWrite) == 0) {
    return {{}, "it is read-only"};
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (truncate && ::ftruncate(fd.get(), 0) != 0) {
    return {{}, std::strerror(errno)};
  }
  return {std::move(fd), {}};
}

// Runs `command` through /bin/sh with `input` as its standard input and its output discarded
// (it would land in the middle of the front-end's screen). Empty when it ran and exited with 0,
// else what went wrong.
std::string RunPrintCommand(const std::string& command, std::span<const uint8_t> input) {
  // The text goes through a temporary file rather than a pipe, so a command that stops reading
  // early cannot stop the writer with SIGPIPE.
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  const std::unique_ptr<std::FILE, Closer> spool(std::tmpfile());
  if (spool == nullptr) {
    return std::string("the text could not be spooled (") + std::strerror(errno) + ")";
  }
  const int fd = fileno(spool.get());
  bool ok = WriteAll(fd, input) && ::lseek(fd, 0, SEEK_SET) == 0;
  std::string problem = ok ? "" : "the text could not be spooled";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (ok) {
    std::string shell = "sh";
    std::string flag = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};
    pid_t child = 0;
    ok = posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ) == 0;
    int status = 0;
    while (ok && ::waitpid(child, &status, 0) < 0) {
      ok = errno == EINTR;
    }
    const std::string named = "the print command '" + Printable(command) + "'";
    if (!ok) {
      problem = named + " could not be run";
    } else if (WIFSIGNALED(status)) {
      problem = named + " was ended by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
      problem = named + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return problem;
}

}  // namespace

HostFileSystem::HostFileSystem(std::filesystem::path base_folder, PrinterSettings printers)
    : base_folder_(std::move(base_folder)), printers_(std::move(printers)) {}

void HostFileSystem::ProtectFromWriting(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0) {
    protected_files_.push_back({info.st_dev, info.st_ino});
  }
  protected_paths_.push_back(file);
}

bool HostFileSystem::IsProtected(int fd) const {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return true;
  }
  const auto same = [&](const FileIdentity& file) {
    return file.device == info.st_dev && file.inode == info.st_ino;
  };
  if (std::any_of(protected_files_.begin(), protected_files_.end(), same)) {
    return true;
  }
  return std::any_of(protected_paths_.begin(), protected_paths_.end(), [&](const auto& path) {
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && same({now.st_dev, now.st_ino});
  });
}

void HostFileSystem::TellUnwritten(Unwritten problem) {
  if (std::find(unwritten_.begin(), unwritten_.end(), problem) == unwritten_.end()) {
    unwritten_.push_back(std::move(problem));
  }
}

HostFileSystem::~HostFileSystem() { CloseAll(); }

void HostFileSystem::CloseAll() {
  while (!open_.empty()) {
    Close(open_.begin()->first);
  }
}

std::optional<std::filesystem::path> HostFileSystem::HostPath(std::string_view dos_name) const {
  const std::optional<std::filesystem::path> relative = RelativePath(dos_name);
  if (!relative) {
    return std::nullopt;
  }
  return base_folder_ / *relative;
}

std::optional<std::filesystem::path> HostFileSystem::RelativePath(std::string_view dos_name) const {
  if (!platform::DeviceOf(dos_name).empty()) {
    return std::nullopt;
  }
  const std::optional<std::vector<std::string>> parts = platform::DosPathParts(dos_name);
  if (!parts) {
    return std::nullopt;
  }
  // Each part matches an existing entry of the folder it is in without regard to case.
  std::vector<std::string> resolved;
  for (const std::string& part : *parts) {
    std::filesystem::path folder = base_folder_;
    for (const std::string& done : resolved) {
      folder /= done;
    }
    resolved.push_back(MatchEntry(folder, part));
  }
  std::filesystem::path path;
  for (const std::string& part : resolved) {
    path /= part;
  }
  return path;
}

int HostFileSystem::Add(OpenFile::Kind kind, std::string_view name, UniqueFd fd,
                        std::string target) {
  const int handle = next_handle_++;
  OpenFile& file = open_[handle];
  file.kind = kind;
  file.fd = std::move(fd);
  file.name = Printable(name);
  file.target = std::move(target);
  if (kind == OpenFile::Kind::kSpool) {
    file.command = file.target.substr(1);
  }
  return handle;
}

std::optional<int> HostFileSystem::OpenDevice(const std::string& device,
                                              std::string_view dos_name) {
  if (device == "NUL") {
    return Add(OpenFile::Kind::kNull, dos_name);
  }
  if (device != "LPT1" && device != "LPT2") {
    TellUnwritten({Printable(dos_name), "there is no such device here", false});
    return std::nullopt;
  }
  const std::string& target = device == "LPT1" ? printers_.lpt1 : printers_.lpt2;
  if (target.empty() || (target == kHostPrinter && !HostPrinterAvailable())) {
    TellUnwritten({device, "it has no printer here", true});
    return std::nullopt;
  }
  if (target.front() == '|') {
    return Add(OpenFile::Kind::kSpool, device, {}, target);
  }
  // O_NONBLOCK: a FIFO that nobody reads fails at once instead of stopping the program in
  // open(2) for good; a FIFO stays non-blocking, so a reader that stops reading cannot either.
  UniqueFd fd(::open(target.c_str(),
                     O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
  const std::string where = "its target " + Printable(target);
  if (!fd.valid()) {
    TellUnwritten({device,
                   errno == ENXIO ? where + " is a FIFO that no process reads"
                                  : where + " does not open (" + std::strerror(errno) + ")",
                   false});
    return std::nullopt;
  }
  if (IsProtected(fd.get())) {
    TellUnwritten({device, where + " is the document being shown", false});
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) == 0 && !S_ISFIFO(info.st_mode)) {
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  }
  return Add(OpenFile::Kind::kAppend, device, std::move(fd), target);
}

std::optional<int> HostFileSystem::OpenNamed(std::string_view dos_name, int flags) {
  const std::string device = platform::DeviceOf(dos_name);
  if (!device.empty()) {
    return OpenDevice(device, dos_name);
  }
  const std::string shown = Printable(dos_name);
  const auto refuse = [&](std::string reason) -> std::optional<int> {
    // An empty name is no attempt to write (Enter on an empty prompt).
    if (OpensForWriting(flags) && dos_name.find_first_not_of(' ') != std::string_view::npos) {
      TellUnwritten({shown, std::move(reason), false});
      last_open_failure_ = shown;
    }
    return std::nullopt;
  };
  const std::optional<std::filesystem::path> path = RelativePath(dos_name);
  if (!path) {
    return refuse("it is not a name DOS can give a file");
  }
  Opened opened =
      OpenRegularFile(base_folder_, *path, flags, [this](int fd) { return IsProtected(fd); });
  if (!opened.fd.valid()) {
    return refuse(opened.refusal);
  }
  if (last_open_failure_ == shown) {
    // The create that failed before this open did not leave the text unwritten after all.
    std::erase_if(unwritten_, [&](const Unwritten& problem) { return problem.name == shown; });
  }
  last_open_failure_.reset();
  return Add(OpenFile::Kind::kFile, dos_name, std::move(opened.fd));
}

std::optional<int> HostFileSystem::Create(std::string_view dos_name) {
  return OpenNamed(dos_name, O_RDWR | O_CREAT | O_TRUNC);
}

std::optional<int> HostFileSystem::Open(std::string_view dos_name, uint8_t access) {
  constexpr int kFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if (access > 2) {
    return std::nullopt;
  }
  return OpenNamed(dos_name, kFlags[access]);
}

std::optional<uint16_t> HostFileSystem::Write(int handle, std::span<const uint8_t> bytes) {
  const auto found = open_.find(handle);
  if (found == open_.end()) {
    return std::nullopt;
  }
  OpenFile& file = found->second;
  const auto count = static_cast<uint16_t>(bytes.size());
  switch (file.kind) {
    case OpenFile::Kind::kNull:
      return count;
    case OpenFile::Kind::kSpool:
      file.spooled.insert(file.spooled.end(), bytes.begin(), bytes.end());
      return count;
    case OpenFile::Kind::kAppend:
    case OpenFile::Kind::kFile: {
      if (bytes.empty() && file.kind == OpenFile::Kind::kFile) {
        // DOS cuts a file at the position of a write of nothing.
        const off_t position = ::lseek(file.fd.get(), 0, SEEK_CUR);
        if (position < 0 || ::ftruncate(file.fd.get(), position) != 0) {
          TellUnwritten({file.name, std::strerror(errno), false});
          return std::nullopt;
        }
        return count;
      }
      size_t written = 0;
      const int error = WriteAll(file.fd.get(), bytes, written);
      if (error == 0) {
        return count;
      }
      const std::string where = file.kind == OpenFile::Kind::kAppend
                                    ? " got to its target " + Printable(file.target)
                                    : " got there";
      TellUnwritten({file.name,
                     "only " + image::Grouped(written) + " of " + image::Grouped(bytes.size()) +
                         " bytes" + where + " (" +
                         (error == EAGAIN ? "its reader does not take them"
                                          : std::string(std::strerror(error))) +
                         ")",
                     false});
      // DOS reports the count of a write cut short (a full disk), and an error for none at all.
      return written == 0 ? std::nullopt : std::optional(static_cast<uint16_t>(written));
    }
  }
  return std::nullopt;
}

bool HostFileSystem::Close(int handle) {
  const auto found = open_.find(handle);
  if (found == open_.end()) {
    return false;
  }
  OpenFile file = std::move(found->second);
  open_.erase(found);
  switch (file.kind) {
    case OpenFile::Kind::kNull:
      return true;
    case OpenFile::Kind::kSpool: {
      if (file.spooled.empty()) {
        return true;
      }
      const std::string problem = RunPrintCommand(file.command, file.spooled);
      if (!problem.empty()) {
        TellUnwritten({file.name, problem + "; the text was not printed", false});
      }
      return problem.empty();
    }
    case OpenFile::Kind::kFile:
    case OpenFile::Kind::kAppend:
      if (const int error = file.fd.Close(); error != 0) {
        TellUnwritten(
            {file.name, std::string("it did not close (") + std::strerror(error) + ")", false});
        return false;
      }
      return true;
  }
  return false;
}

}  // namespace docshow::hosts
