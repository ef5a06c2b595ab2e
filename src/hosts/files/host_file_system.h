// DOS files and devices on the host's own file system: what the terminal and the player give the
// emulated PC to open its files and printer ports with.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/files/printer_settings.h"
#include "hosts/files/unique_fd.h"
#include "platform/file_system.h"

namespace docshow::hosts {

// A file as the host's file system knows it, whatever names lead to it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

// Something the program wrote, or meant to write, that did not get where it was meant to go.
struct Unwritten {
  std::string name;    // as the program gave it: "OUT.TXT", "LPT1"
  std::string reason;  // why, in a few words
  // A printer port that has no target here (its user can give it one).
  bool port_without_target = false;
  friend bool operator==(const Unwritten&, const Unwritten&) = default;
};

// DOS names are paths below `base_folder`, the root of every drive: '\' and '/' both separate,
// a drive letter ("A:") is accepted and ignored, ".." stops at the root, and each part matches an
// existing entry without regard to case (a new one is made as written). As in DOS, blanks before
// a name are skipped and trailing spaces and dots of each part dropped ("OUT. " is OUT); a part
// of only dots and spaces ("...") or one that starts with a blank is refused. Nothing is opened
// outside the base folder: a symbolic link that leads out of it fails the open. The last part of a
// name (before any extension, with or without a trailing ':', in any case) may name a device: NUL
// takes everything, PRN and LPT1 are the first printer port and LPT2 the second, routed by
// `printers`; CON, AUX, COM1-COM4 and LPT3 are not there. Nothing here throws: a name that cannot
// be opened is an error return.
class HostFileSystem : public platform::FileSystem {
 public:
  explicit HostFileSystem(std::filesystem::path base_folder, PrinterSettings printers = {});
  // Closes what the program left open, so that spooled printer output is sent.
  ~HostFileSystem() override;
  HostFileSystem(const HostFileSystem&) = delete;
  HostFileSystem& operator=(const HostFileSystem&) = delete;

  std::optional<int> Create(std::string_view dos_name) override;
  std::optional<int> Open(std::string_view dos_name, uint8_t access) override;
  std::optional<uint16_t> Write(int handle, std::span<const uint8_t> bytes) override;
  // For a "|COMMAND" printer this runs the command on the collected text (nothing is run when no
  // text was written); false when the command could not run or failed.
  bool Close(int handle) override;

  // What the program wrote, or tried to write, that did not get where it was meant to go: one
  // sentence for each file or printer port, saying why (a port without a target, a target that
  // does not open, a print command that fails, a full disk, a name refused). A DOS program is told
  // nothing more than an error code, so the front-end tells its user once the run has ended.
  // Problems of files still open are known only once CloseAll has closed them.
  const std::vector<Unwritten>& unwritten() const { return unwritten_; }

  // Closes what the program left open (the destructor does it too).
  void CloseAll();

  // The host path a DOS file name stands for; nullopt for a device or an invalid name.
  std::optional<std::filesystem::path> HostPath(std::string_view dos_name) const;

  // `file` (the document image being shown) is never opened for writing, whatever name the
  // program gives it, nor appended to as a printer port's target: neither the file it is now nor
  // whatever file the path leads to when the program opens one (an editor that saves by writing
  // a new file and renaming it over the old one leaves a new file at the path).
  void ProtectFromWriting(const std::filesystem::path& file);

 private:
  struct OpenFile {
    enum class Kind { kFile, kNull, kSpool, kAppend };
    Kind kind = Kind::kFile;
    UniqueFd fd;
    std::string command;           // kSpool
    std::vector<uint8_t> spooled;  // kSpool
    std::string name;              // as the program gave it
    std::string target;            // a port's: where its text goes
    bool failed = false;           // a write failed: told once
  };
  std::optional<int> OpenDevice(const std::string& device, std::string_view dos_name);
  // Whether `fd` is, or stands where, a protected file.
  bool IsProtected(int fd) const;
  // Adds to unwritten_, once.
  void TellUnwritten(Unwritten problem);
  // HostPath below the base folder.
  std::optional<std::filesystem::path> RelativePath(std::string_view dos_name) const;
  // The device a name stands for, else the file, opened with open(2)'s `flags`.
  std::optional<int> OpenNamed(std::string_view dos_name, int flags);
  int Add(OpenFile::Kind kind, std::string_view name, UniqueFd fd = {}, std::string target = {});

  std::filesystem::path base_folder_;
  PrinterSettings printers_;
  std::vector<FileIdentity> protected_files_;
  std::vector<std::filesystem::path> protected_paths_;
  std::map<int, OpenFile> open_;
  int next_handle_ = 1;
  std::vector<Unwritten> unwritten_;
  // The last name that failed to open for writing; its problem is withdrawn when the same name
  // then opens (a DOS program creates a file and, failing that, opens it).
  std::optional<std::string> last_open_failure_;
};

}  // namespace docshow::hosts
