// INT 21h file functions: names go to the FileSystem, handles 0-2 are the console.
#include "platform/machine_impl.h"

namespace docshow::platform {

// Reports an error the DOS way, carry set and the code in AX. The code replaces the function
// number, so a caller must be done with AX first.
void Machine::Impl::Fail(Registers& regs, uint16_t error) {
  regs.carry = true;
  regs.ax = error;
}

// Gives false when kMaxName bytes hold no zero, so the longest name taken is kMaxName - 1
// characters; `name` then holds the part read.
bool Machine::Impl::ReadName(uint16_t segment, uint16_t offset, std::string& name) const {
  name.clear();
  for (int index = 0; index < kMaxName; ++index) {
    const uint8_t byte = memory.Read8(segment, static_cast<uint16_t>(offset + index));
    if (byte == 0) {
      return true;
    }
    name.push_back(static_cast<char>(byte));
  }
  return false;
}

// The shared end of create and open: nullopt from the file system becomes `error`, and a file gets
// the lowest closed slot, whose index is the program's handle.
void Machine::Impl::OpenHandle(Registers& regs, std::optional<int> file, uint16_t error) {
  if (!file) {
    return Fail(regs, error);
  }
  for (int handle = 0; handle < kHandleCount; ++handle) {
    if (handles[handle].kind == HandleEntry::Kind::kClosed) {
      handles[handle] = {HandleEntry::Kind::kFile, *file};
      regs.carry = false;
      regs.ax = static_cast<uint16_t>(handle);
      return;
    }
  }
  // The file system has already opened the file, so with no slot for it, it must be closed here or
  // it would stay open with no handle leading to it.
  files.Close(*file);
  Fail(regs, dos_error::kTooManyOpenFiles);
}

void Machine::Impl::OnDosCreateFile(Registers& regs) {
  std::string name;
  if (!ReadName(regs.ds, regs.dx, name)) {
    return Fail(regs, dos_error::kPathNotFound);
  }
  OpenHandle(regs, files.Create(name), dos_error::kAccessDenied);
}

void Machine::Impl::OnDosOpenFile(Registers& regs) {
  // The low three bits are the access; the sharing bits above them mean nothing on one machine.
  const auto access = static_cast<uint8_t>(regs.al() & 0x07);
  // Checked before the name is read, so access 3 on a missing file reports the access code and not
  // the file.
  if (access > 2) {
    return Fail(regs, dos_error::kInvalidAccessCode);
  }
  std::string name;
  if (!ReadName(regs.ds, regs.dx, name)) {
    return Fail(regs, dos_error::kPathNotFound);
  }
  OpenHandle(regs, files.Open(name, access), dos_error::kFileNotFound);
}

void Machine::Impl::OnDosCloseHandle(Registers& regs) {
  if (regs.bx >= kHandleCount || handles[regs.bx].kind == HandleEntry::Kind::kClosed) {
    return Fail(regs, dos_error::kInvalidHandle);
  }
  HandleEntry& entry = handles[regs.bx];
  const bool closed = entry.kind != HandleEntry::Kind::kFile || files.Close(entry.file);
  // The slot is given up before the result is looked at, so a close that fails still frees the
  // handle.
  entry = {};
  if (!closed) {
    return Fail(regs, dos_error::kAccessDenied);
  }
  regs.carry = false;
}

void Machine::Impl::OnDosWriteHandle(Registers& regs) {
  if (regs.bx >= kHandleCount || handles[regs.bx].kind == HandleEntry::Kind::kClosed) {
    return Fail(regs, dos_error::kInvalidHandle);
  }
  // The buffer wraps within DS as 16-bit addressing does.
  std::vector<uint8_t> bytes(regs.cx);
  for (uint32_t index = 0; index < bytes.size(); ++index) {
    bytes[index] = memory.Read8(regs.ds, static_cast<uint16_t>(regs.dx + index));
  }
  const HandleEntry& entry = handles[regs.bx];
  // An open handle that is neither file nor console drops the bytes, yet reports all of them
  // written.
  if (entry.kind != HandleEntry::Kind::kFile) {
    if (entry.kind == HandleEntry::Kind::kConsole) {
      for (const uint8_t byte : bytes) {
        ConsoleWrite(byte);
      }
    }
    regs.carry = false;
    regs.ax = regs.cx;
    return;
  }
  // An empty buffer is passed on too, since a write of nothing cuts the file at its position.
  const std::optional<uint16_t> written = files.Write(entry.file, bytes);
  if (!written) {
    return Fail(regs, dos_error::kAccessDenied);
  }
  regs.carry = false;
  regs.ax = *written;
}

}  // namespace docshow::platform
