/*
 * Keeps what a DOS program writes in memory, one buffer for each open handle, and passes it to the
 * download callback at Close. Create and Open settle the name to offer and store it under a new
 * handle; numbers only go up, so a closed handle does not come to mean another file.
 */
#include "hosts/web/web_files.h"

#include <utility>

#include "platform/dos_names.h"

namespace docshow::hosts {

WebFiles::WebFiles(Download download) : download_(std::move(download)) {}

std::optional<int> WebFiles::OpenDevice(const std::string& device) {
  // "-" stands for a device the page does not have, so the open fails.
  if (device == "-") {
    return std::nullopt;
  }
  const int handle = next_handle_++;
  open_[handle].name = device == "NUL" ? "" : device + ".TXT";
  return handle;
}

std::optional<int> WebFiles::Create(std::string_view dos_name) {
  // Devices come first, since a name such as PRN.TXT means the printer port and not a file.
  if (const std::string device = platform::DeviceOf(dos_name); !device.empty()) {
    return OpenDevice(device);
  }
  // The same names as on a disk, by the same rules; the download takes the file's own name.
  const std::optional<std::vector<std::string>> parts = platform::DosPathParts(dos_name);
  if (!parts || parts->empty()) {
    return std::nullopt;
  }
  const int handle = next_handle_++;
  open_[handle].name = parts->back();
  return handle;
}

std::optional<int> WebFiles::Open(std::string_view dos_name, uint8_t) {
  if (const std::string device = platform::DeviceOf(dos_name); !device.empty()) {
    return OpenDevice(device);
  }
  return std::nullopt;
}

std::optional<uint16_t> WebFiles::Write(int handle, std::span<const uint8_t> bytes) {
  const auto file = open_.find(handle);
  if (file == open_.end()) {
    return std::nullopt;
  }
  file->second.bytes.insert(file->second.bytes.end(), bytes.begin(), bytes.end());
  return static_cast<uint16_t>(bytes.size());
}

bool WebFiles::Close(int handle) {
  const auto file = open_.find(handle);
  if (file == open_.end()) {
    return false;
  }
  // The entry is taken out before the callback runs, so the handle is already closed by then;
  // `closed` keeps the bytes alive until it returns.
  const OpenFile closed = std::move(file->second);
  open_.erase(file);
  if (!closed.name.empty() && !closed.bytes.empty()) {
    download_(closed.name, closed.bytes);
  }
  return true;
}

}  // namespace docshow::hosts
