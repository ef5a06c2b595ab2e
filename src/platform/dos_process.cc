// INT 21h memory and process functions: resizing the program's block and starting the one
// child a document runs, the command interpreter, whose work the host does.
#include <algorithm>
#include <cctype>

#include "image/coding.h"
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {
namespace {

using image::kCr;
// A command tail holds at most 126 characters before its carriage return.
constexpr int kMaxTail = 126;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// What "COMMAND /C text" runs: the text after "/C" and its spaces; nullopt for any other tail.
std::optional<std::string_view> CommandOfTail(std::string_view tail) {
  const size_t start = tail.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  tail.remove_prefix(start);
  if (tail.size() < 2 || !EqualIgnoringCase(tail.substr(0, 2), "/C")) {
    return std::nullopt;
  }
  tail.remove_prefix(2);
  if (!tail.empty() && tail.front() != ' ') {
    return std::nullopt;
  }
  const size_t command = tail.find_first_not_of(' ');
  return command == std::string_view::npos ? std::string_view{} : tail.substr(command);
}

// DOS keeps no register but CS:IP across a load and execute; leaving values in them that no
// program could mistake for its own makes a caller that relies on them fail at once.
void ScrambleRegisters(Registers& regs) {
  regs.ax = 0xDEAD;
  regs.bx = 0xBEEF;
  regs.cx = 0xFACE;
  regs.dx = 0xD00D;
  regs.si = 0x5151;
  regs.di = 0xD1D1;
  regs.bp = 0xB0B0;
  regs.sp = 0x0BAD;
  regs.ds = 0xDDDD;
  regs.es = 0xEEEE;
  regs.ss = 0x5555;
  regs.zero = false;
  regs.carry = false;
}

}  // namespace

std::string Machine::Impl::InterpreterPath() const {
  constexpr std::string_view kName = "COMSPEC=";
  for (const std::string& entry : options.environment) {
    if (entry.size() >= kName.size() &&
        EqualIgnoringCase(std::string_view(entry).substr(0, kName.size()), kName)) {
      return entry.substr(kName.size());
    }
  }
  return std::string(kCommandInterpreter);
}

void Machine::Impl::OnDosResizeMemory(Registers& regs) {
  if (program_block.paragraphs == 0 || regs.es != program_block.segment) {
    return Fail(regs, dos_error::kInvalidBlock);
  }
  const uint32_t largest =
      kConventionalMemoryTop - std::min(program_block.segment, kConventionalMemoryTop);
  if (regs.bx > largest) {
    Fail(regs, dos_error::kInsufficientMemory);
    regs.bx = static_cast<uint16_t>(largest);
    return;
  }
  program_block.paragraphs = regs.bx;
  regs.carry = false;
}

void Machine::Impl::OnDosExecute(Registers& regs) {
  if (regs.al() != 0x00) {
    throw UnsupportedService(DescribeCall(kDosService, regs.ah()) + " subfunction AL=" +
                             std::to_string(regs.al()) + " is not provided by this PC");
  }
  std::string path;
  if (!ReadName(regs.ds, regs.dx, path)) {
    return Fail(regs, dos_error::kPathNotFound);
  }
  // The parameter block: environment segment, then far pointers (offset, segment) to the
  // command tail and the two FCBs. Only the tail matters to the interpreter's stand-in.
  const uint16_t block = regs.bx;
  const auto field = [&](int offset) {
    return memory.Read16(regs.es, static_cast<uint16_t>(block + offset));
  };
  const uint16_t tail_offset = field(2);
  const uint16_t tail_segment = field(4);
  if (!EqualIgnoringCase(path, InterpreterPath())) {
    return Fail(regs, dos_error::kFileNotFound);
  }
  const int length = std::min<int>(memory.Read8(tail_segment, tail_offset), kMaxTail);
  std::string tail;
  for (int index = 1; index <= length; ++index) {
    const uint8_t byte = memory.Read8(tail_segment, static_cast<uint16_t>(tail_offset + index));
    if (byte == kCr) {
      break;
    }
    tail.push_back(static_cast<char>(byte));
  }
  // An interpreter started without "/C" would wait for typed commands and return on EXIT; the
  // stand-in has no prompt, so it returns at once.
  if (const std::optional<std::string_view> command = CommandOfTail(tail)) {
    // Refused, a command goes the way of an interpreter that cannot be loaded.
    if (!MayRunCommand(*command)) {
      return Fail(regs, dos_error::kFileNotFound);
    }
    host.RunShellCommand(machine, *command);
  }
  ScrambleRegisters(regs);
}

bool Machine::Impl::MayRunCommand(std::string_view command) {
  if (const std::optional<std::string_view> reason = NeverRunReason(command)) {
    host.OnCommandRefused(machine, command, reason);
    return false;
  }
  switch (options.commands) {
    case CommandPolicy::kAllow:
      return true;
    case CommandPolicy::kAsk:
      return host.AskWhetherToRun(machine, command);
    case CommandPolicy::kRefuse:
      break;
  }
  host.OnCommandRefused(machine, command, std::nullopt);
  return false;
}

}  // namespace docshow::platform
