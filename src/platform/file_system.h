// The host's files and devices as DOS opens them by name.
//
// DOS names are resolved by the implementation: HostFileSystem maps them to paths relative to a
// base folder ('\' accepted as the separator) and to the devices NUL, PRN, LPT1 and LPT2; tests
// may use their own implementation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// Where the printer ports go on the host. Each is empty (the port is not there: opening it fails),
// "|COMMAND" (the text is piped to a print command, such as "lp", when the handle is closed), or
// a path of a file or device that the text is appended to.
struct PrinterSettings {
  std::string lpt1;
  std::string lpt2;
};

}  // namespace docshow::platform
