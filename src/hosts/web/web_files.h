// DOS files and devices in a browser page: nothing can be read, and what the program writes to a
// file or a printer port is handed to the page, once closed, to offer as a download.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace docshow::hosts {

class WebFiles : public platform::FileSystem {
 public:
  // Called at Close with the name to offer the bytes under: the DOS name without its drive and
  // folders, or "LPT1.TXT" / "LPT2.TXT" for the printer ports (PRN is LPT1). Nothing is handed
  // over for NUL, nor for a file closed with nothing written.
  using Download = std::function<void(const std::string& name, std::span<const uint8_t> bytes)>;

  explicit WebFiles(Download download);

  // Creates a file or opens a printer port or NUL; the other devices are not there.
  std::optional<int> Create(std::string_view dos_name) override;
  // Only the devices open: there are no files to read or to write into.
  std::optional<int> Open(std::string_view dos_name, uint8_t access) override;
  std::optional<uint16_t> Write(int handle, std::span<const uint8_t> bytes) override;
  bool Close(int handle) override;

 private:
  struct OpenFile {
    std::string name;  // empty for NUL
    std::vector<uint8_t> bytes;
  };
  std::optional<int> OpenDevice(const std::string& device);

  Download download_;
  std::map<int, OpenFile> open_;
  int next_handle_ = 1;
};

}  // namespace docshow::hosts
