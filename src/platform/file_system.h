// The host's files and devices as DOS opens them by name.
//
// DOS names are resolved by the implementation, which the front-end gives the machine: the host's
// own folder and printers (hosts::HostFileSystem), a browser page's downloads, or the tests' files
// in memory. platform/dos_names.h holds the rules of DOS's names that they share.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace docshow::platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // DOS function 3Ch: creates the file (an existing one is cut to nothing) or opens the device.
  // Returns a handle of the file system's own, or nullopt when DOS would report an error.
  virtual std::optional<int> Create(std::string_view dos_name) = 0;
  // DOS function 3Dh with the given access (0 read, 1 write, 2 both): opens an existing file or
  // a device, positioned at its start. nullopt when DOS would report an error.
  virtual std::optional<int> Open(std::string_view dos_name, uint8_t access) = 0;
  // DOS function 40h: writes at the current position and returns the count written. A count of 0
  // cuts a file at the current position.
  virtual std::optional<uint16_t> Write(int handle, std::span<const uint8_t> bytes) = 0;
  // DOS function 3Eh.
  virtual bool Close(int handle) = 0;
};

}  // namespace docshow::platform
