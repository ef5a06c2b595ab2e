// Loading an EXE as DOS does, for the one kind of EXE docshow runs: no relocations, the load
// image placed right behind a PSP that the loader builds.
#include "platform/loader.h"

#include <algorithm>
#include <string>

#include "image/coding.h"
#include "image/layout.h"

namespace docshow::platform {
namespace {

// Where the program goes: a fixed PSP segment, with the environment block right below it.
constexpr uint16_t kPspSegment = 0x0800;
constexpr uint16_t kPspParagraphs = 0x10;
// Environments of DOS are at most 32 KB.
constexpr uint32_t kMaxEnvironmentBytes = 0x8000;

// The MZ header's fields (file offsets) and the PSP's are the image layout's.
using image::kHeaderFormattedEnd;
using image::kHeaderInitialCs;
using image::kHeaderInitialIp;
using image::kHeaderInitialSp;
using image::kHeaderInitialSs;
using image::kHeaderLastPageBytes;
using image::kHeaderMaxExtraParagraphs;
using image::kHeaderMinExtraParagraphs;
using image::kHeaderPageCount;
using image::kHeaderParagraphs;
using image::kHeaderRelocationCount;
using image::kHeaderSignature;
using image::kPspCommandTail;
using image::kPspDosCall;
using image::kPspDosReturn;
using image::kPspEnvironmentSegment;
using image::kPspExit;
using image::kPspFirstFcb;
using image::kPspHandleCount;
using image::kPspHandleTable;
using image::kPspHandleTablePointer;
using image::kPspMemoryTop;
using image::kPspParent;
using image::kPspSecondFcb;
constexpr uint32_t kPageBytes = 512;
constexpr int kFcbNameBytes = 11;
constexpr int kMaxCommandTail = 126;
constexpr int kHandleCount = 20;

Error Refuse(const std::string& what) { return Error{"cannot load the program: " + what}; }

void WriteBytes(Memory& memory, uint16_t segment, uint16_t offset, std::string_view bytes) {
  for (const char byte : bytes) {
    memory.Write8(segment, offset++, static_cast<uint8_t>(byte));
  }
}

// The environment strings, the empty string that ends them, then the DOS 3 trailer: a word 1 and
// the program's path.
std::string EnvironmentBlock(const MachineOptions& options) {
  std::string block;
  for (const std::string& entry : options.environment) {
    block += entry;
    block += '\0';
  }
  block += '\0';  // the empty string that ends them
  block += '\x01';
  block += '\0';
  block += options.program_path;
  block += '\0';
  return block;
}

void BlankFcb(Memory& memory, uint16_t segment, uint16_t offset) {
  memory.Write8(segment, offset, 0);  // the default drive
  for (int index = 1; index <= kFcbNameBytes; ++index) {
    memory.Write8(segment, static_cast<uint16_t>(offset + index), ' ');
  }
}

void BuildPsp(Memory& memory, uint16_t psp, uint16_t memory_top, uint16_t environment,
              std::string_view command_line) {
  memory.Write8(psp, kPspExit, 0xCD);  // INT 20h, so that a RET to offset 0 ends the program
  memory.Write8(psp, kPspExit + 1, 0x20);
  memory.Write16(psp, kPspMemoryTop, memory_top);
  memory.Write8(psp, kPspDosCall, 0x9A);
  memory.Write16(psp, kPspParent, psp);
  // The handle table: 0-2 the console, 3 AUX, 4 PRN, the rest free.
  for (int index = 0; index < kHandleCount; ++index) {
    constexpr uint8_t kStandard[] = {1, 1, 1, 0, 2};
    memory.Write8(psp, static_cast<uint16_t>(kPspHandleTable + index),
                  index < 5 ? kStandard[index] : 0xFF);
  }
  memory.Write16(psp, kPspEnvironmentSegment, environment);
  memory.Write16(psp, kPspHandleCount, kHandleCount);
  memory.Write16(psp, kPspHandleTablePointer, kPspHandleTable);
  memory.Write16(psp, kPspHandleTablePointer + 2, psp);
  memory.Write8(psp, kPspDosReturn, 0xCD);
  memory.Write8(psp, kPspDosReturn + 1, 0x21);
  memory.Write8(psp, kPspDosReturn + 2, 0xCB);
  BlankFcb(memory, psp, kPspFirstFcb);
  BlankFcb(memory, psp, kPspSecondFcb);
  const std::string_view tail =
      command_line.substr(0, std::min<size_t>(command_line.size(), kMaxCommandTail));
  memory.Write8(psp, kPspCommandTail, static_cast<uint8_t>(tail.size()));
  WriteBytes(memory, psp, kPspCommandTail + 1, tail);
  memory.Write8(psp, static_cast<uint16_t>(kPspCommandTail + 1 + tail.size()), image::kCr);
}

}  // namespace

Result<LoadedProgram> LoadProgram(Machine& machine, std::span<const uint8_t> file,
                                  std::string_view command_line) {
  if (file.size() < kHeaderFormattedEnd) {
    return Refuse("the file has " + std::to_string(file.size()) +
                  " bytes, too few for an MZ header");
  }
  if (file[kHeaderSignature] != 'M' || file[kHeaderSignature + 1] != 'Z') {
    return Refuse("the file does not start with the MZ signature");
  }
  const uint32_t header_bytes = uint32_t{image::GetWord(file, kHeaderParagraphs)} * 16;
  if (header_bytes < kHeaderFormattedEnd) {
    return Refuse("the header size of " + std::to_string(image::GetWord(file, kHeaderParagraphs)) +
                  " paragraphs is too small for an MZ header");
  }
  if (image::GetWord(file, kHeaderRelocationCount) != 0) {
    return Refuse("the header lists " +
                  std::to_string(image::GetWord(file, kHeaderRelocationCount)) +
                  " relocations, and a document image has none");
  }
  const uint32_t pages = image::GetWord(file, kHeaderPageCount);
  const uint32_t last_page_bytes = image::GetWord(file, kHeaderLastPageBytes);
  if (pages == 0 || last_page_bytes >= kPageBytes) {
    return Refuse("the header's page count " + std::to_string(pages) + " and last-page size " +
                  std::to_string(last_page_bytes) + " are not a file size");
  }
  const uint32_t stated_size =
      (pages - 1) * kPageBytes + (last_page_bytes == 0 ? kPageBytes : last_page_bytes);
  if (stated_size != file.size()) {
    return Refuse("the header gives a size of " + std::to_string(stated_size) +
                  " bytes, the file has " + std::to_string(file.size()) +
                  (stated_size > file.size() ? " (truncated?)" : ""));
  }
  if (header_bytes >= file.size()) {
    return Refuse("the header of " + std::to_string(header_bytes) +
                  " bytes leaves no load image in a file of " + std::to_string(file.size()));
  }
  const std::span<const uint8_t> load_image = file.subspan(header_bytes);

  // The program's block holds the PSP, the load image and the extra paragraphs the header asks
  // for, at least the minimum and as many as it wants up to what is free.
  const uint16_t image_segment = kPspSegment + kPspParagraphs;
  const uint32_t free_paragraphs = kConventionalMemoryTop - kPspSegment;
  const uint32_t image_paragraphs = (static_cast<uint32_t>(load_image.size()) + 15) / 16;
  const uint32_t needed =
      kPspParagraphs + image_paragraphs + image::GetWord(file, kHeaderMinExtraParagraphs);
  if (needed > free_paragraphs) {
    return Refuse("the program needs " + std::to_string(needed) + " paragraphs of memory, and " +
                  std::to_string(free_paragraphs) + " are free");
  }
  const uint32_t wanted =
      kPspParagraphs + image_paragraphs + image::GetWord(file, kHeaderMaxExtraParagraphs);
  const auto block_paragraphs = static_cast<uint16_t>(std::min(wanted, free_paragraphs));

  const std::string environment = EnvironmentBlock(machine.options());
  if (environment.size() > kMaxEnvironmentBytes) {
    return Refuse("the environment of " + std::to_string(environment.size()) +
                  " bytes is larger than DOS allows");
  }
  const auto environment_segment =
      static_cast<uint16_t>(kPspSegment - (environment.size() + 15) / 16);

  Memory& memory = machine.memory();
  // Memory DOS hands out is not cleared; clearing it here keeps runs repeatable.
  memory.Clear(Memory::Linear(kPspSegment, 0), uint32_t{block_paragraphs} * 16);
  WriteBytes(memory, environment_segment, 0, environment);
  BuildPsp(memory, kPspSegment, static_cast<uint16_t>(kPspSegment + block_paragraphs),
           environment_segment, command_line);
  memory.Copy(Memory::Linear(image_segment, 0), load_image);
  machine.set_program_block({kPspSegment, block_paragraphs});

  LoadedProgram program;
  program.psp_segment = kPspSegment;
  Registers& entry = program.entry;
  // Segments are relocated in 16-bit arithmetic, so a stored FFF0h lands on the PSP itself.
  entry.cs = static_cast<uint16_t>(image::GetWord(file, kHeaderInitialCs) + image_segment);
  entry.ip = image::GetWord(file, kHeaderInitialIp);
  entry.ss = static_cast<uint16_t>(image::GetWord(file, kHeaderInitialSs) + image_segment);
  entry.sp = image::GetWord(file, kHeaderInitialSp);
  entry.ds = entry.es = kPspSegment;
  return program;
}

int RunProgram(Machine& machine, const LoadedProgram& program, const ProgramEntry& entry) {
  machine.set_program_segment(program.psp_segment);
  Registers regs = program.entry;
  try {
    entry(machine, regs);
  } catch (const ProgramEnded& ended) {
    return ended.exit_code;
  }
  return 0;
}

}  // namespace docshow::platform
