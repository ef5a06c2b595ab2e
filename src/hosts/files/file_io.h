// Reading and writing the files that the docshow commands are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/result.h"

namespace docshow::hosts {

// Bounds on what the commands read, so that /dev/zero or a huge file costs no more than the bound.
// A document image is one 64 KB segment at most.
inline constexpr size_t kMaxImageFileBytes = 0x10000;
// Every character of document text comes from at most four bytes of UTF-8, and text and line
// table together fit in less than 64 KB: a longer text file cannot become a document.
inline constexpr size_t kMaxTextFileBytes = 4 * 0x10000;
// A key script for docshow play.
inline constexpr size_t kMaxKeyScriptBytes = 1 << 20;

// Which files a reader takes: any (a pipe such as view <(...) too), or only a regular file, where
// a file is read again and again and a FIFO or a device could stop docshow for good.
enum class FileKinds : uint8_t { kAny, kRegularOnly };

// The whole file, or an error naming the file and why it cannot be read. A file longer than
// `max_bytes` is refused once max_bytes + 1 bytes have been read, without reading on. With
// kRegularOnly nothing waits: a FIFO or a device is refused without waiting for a writer.
Result<std::vector<uint8_t>> ReadWholeFile(const std::string& path, size_t max_bytes,
                                           FileKinds kinds = FileKinds::kAny);

// A file a command reads, and what it is in that command's words ("the image").
struct NamedInput {
  std::string path;
  std::string role;
};

// An error when `output` is one of `inputs` by any name (a link, another path): writing it would
// destroy what the command reads. An input of no name is passed over.
Status RefuseOverwritingInputs(const std::string& output, std::span<const NamedInput> inputs);

// Writes `bytes` to the output `path` of make or extract, by these rules:
// - a regular file, or a name not yet there, is replaced all at once: a temporary file beside it
//   (with a short name of its own, so that any name the system allows works) is written and
//   renamed into place; an error leaves the old file as it was. The new file keeps the old one's
//   permissions and, where the system allows it, its owner and group (a new name gets 0666 less
//   the umask); a file without write permission (no write bit, even for root) is refused, as cp
//   refuses it. A signal that ends docshow meanwhile (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes
//   the temporary file first; so does a failed write (a full disk, or the file size limit, whose
//   SIGXFSZ docshow ignores so that the write fails instead);
// - a symbolic link is followed: a link to a regular file has that file replaced as above (the
//   link stays a link); a link to nothing is refused, since where it leads is not known to be a
//   place meant for the file;
// - a character device (/dev/null, a terminal) and a FIFO are written as they are, never
//   replaced; a FIFO that no process reads is refused rather than waited for; standard output
//   itself (-o /dev/stdout) is written whatever it is;
// - a folder, a block device and a socket are refused, and so is an empty name.
Status WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace docshow::hosts
