/*
 * Checks how an EXE file becomes a memory block, a PSP and entry registers, and how a run of it
 * ends. MakeExe builds a well-formed file, which the tests load into an emulated machine,
 * sometimes after damaging it. They then read the result back from the machine's memory by segment
 * and offset, or look for a word in the refusal. Fixed addresses in the tests rest on the loader's
 * PSP segment 0800h, and a run needs a successful load first.
 */
#include "platform/loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/coding.h"
#include "platform/pc.h"
#include "platform/test_support.h"
#include "test_support/assert_ok.h"

namespace docshow::platform {
namespace {

using image::PutWord;
using testing::MemoryFileSystem;
using testing::ScriptedHost;

// An EXE laid out as a document image is: a 64-byte header, a load image of `image_bytes`
// bytes (0, 1, 2, ...) that forms one 64 KB segment with the PSP, the entry at PSP:0100.
std::vector<uint8_t> MakeExe(size_t image_bytes) {
  std::vector<uint8_t> file(0x40 + image_bytes, 0);
  for (size_t i = 0; i < image_bytes; ++i) {
    file[0x40 + i] = static_cast<uint8_t>(i);
  }
  const size_t size = file.size();
  file[0] = 'M';
  file[1] = 'Z';
  // The size is stored as the bytes in the last page and a page count rounded up. An image of 300
  // bytes makes a file of 364, stored as 364 and 1; one of 448 makes 512, stored as 0 and 1, where
  // 0 means a full page.
  PutWord(file, 0x02, static_cast<uint16_t>(size % 512));
  PutWord(file, 0x04, static_cast<uint16_t>((size + 511) / 512));
  PutWord(file, 0x08, 4);
  // Image and minimum extra memory together fill 1000h paragraphs, which is 64 KB: 300 bytes take
  // 19 paragraphs, so FEDh more are asked for.
  PutWord(file, 0x0A, static_cast<uint16_t>(0x1000 - (image_bytes + 15) / 16));
  PutWord(file, 0x0C, 0xFFFF);
  // SS and CS hold FFF0h, so adding the image segment 0810h wraps in 16 bits to 0800h, the PSP.
  PutWord(file, 0x0E, 0xFFF0);
  PutWord(file, 0x10, 0xFFFE);
  PutWord(file, 0x14, 0x0100);
  PutWord(file, 0x16, 0xFFF0);
  PutWord(file, 0x18, 0x0040);
  return file;
}

class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest()
      : machine_(host_, files_,
                 MachineOptions{.environment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"},
                                .program_path = "C:\\DOC.EXE"}) {}

  // Leaves `offset` just behind the zero byte, because the increment also happens for the byte
  // that ends the loop. Successive calls therefore walk the environment string by string, and an
  // empty result is its end mark.
  std::string ReadString(uint16_t segment, uint16_t& offset) const {
    std::string text;
    while (const uint8_t byte = machine_.memory().Read8(segment, offset++)) {
      text.push_back(static_cast<char>(byte));
    }
    return text;
  }

  // The machine is constructed from the host and the file system, so it must stay declared after
  // them: members are constructed in this order.
  ScriptedHost host_;
  MemoryFileSystem files_;
  Machine machine_;
};

TEST_F(LoaderTest, AGoodImageGetsItsPspAndEntryRegisters) {
  const std::vector<uint8_t> file = MakeExe(300);
  Result<LoadedProgram> loaded = LoadProgram(machine_, file, " /X");
  ASSERT_OK(loaded);
  const uint16_t psp = loaded->psp_segment;
  const Registers& entry = loaded->entry;
  EXPECT_EQ(entry.cs, psp);
  EXPECT_EQ(entry.ip, 0x0100);
  EXPECT_EQ(entry.ss, psp);
  EXPECT_EQ(entry.sp, 0xFFFE);
  EXPECT_EQ(entry.ds, psp);
  EXPECT_EQ(entry.es, psp);

  const Memory& memory = machine_.memory();
  EXPECT_EQ(memory.Read16(psp, 0x00), 0x20CD);
  // The header wants more than there is, so the block is cut to the 9800h paragraphs from 0800h up
  // to A000h.
  EXPECT_EQ(memory.Read16(psp, 0x02), 0xA000) << "the block takes all free memory";
  EXPECT_EQ(machine_.program_block(), (MemoryBlock{psp, static_cast<uint16_t>(0xA000 - psp)}));
  for (const uint16_t fcb : {uint16_t{0x5C}, uint16_t{0x6C}}) {
    EXPECT_EQ(memory.Read8(psp, fcb), 0) << fcb;
    for (uint16_t i = 1; i <= 11; ++i) {
      EXPECT_EQ(memory.Read8(psp, static_cast<uint16_t>(fcb + i)), ' ') << fcb;
    }
  }
  EXPECT_EQ(memory.Read8(psp, 0x80), 3);
  EXPECT_EQ(memory.Read8(psp, 0x81), ' ');
  EXPECT_EQ(memory.Read8(psp, 0x83), 'X');
  EXPECT_EQ(memory.Read8(psp, 0x84), 0x0D);
  for (uint16_t i = 0; i < 300; ++i) {
    ASSERT_EQ(memory.Read8(psp, static_cast<uint16_t>(0x100 + i)), i % 256) << i;
  }

  const uint16_t environment = memory.Read16(psp, 0x2C);
  EXPECT_LT(environment, psp);
  uint16_t offset = 0;
  EXPECT_EQ(ReadString(environment, offset), "COMSPEC=C:\\COMMAND.COM");
  EXPECT_EQ(ReadString(environment, offset), "PATH=C:\\");
  EXPECT_EQ(ReadString(environment, offset), "");
  EXPECT_EQ(memory.Read16(environment, offset), 1);
  offset = static_cast<uint16_t>(offset + 2);
  EXPECT_EQ(ReadString(environment, offset), "C:\\DOC.EXE");
}

TEST_F(LoaderTest, LoadingOverUsedMemoryClearsTheProgramsBlock) {
  Memory& memory = machine_.memory();
  // Bytes left behind in the block, in the middle of pages and at the block's last byte.
  for (const uint32_t linear : {0x8000u + 0x110u, 0x8000u + 0x5123u, 0x40000u, 0x9FFFFu}) {
    memory.Write8(static_cast<uint16_t>(linear >> 4), static_cast<uint16_t>(linear & 0xF), 0xAA);
  }
  memory.Write8(0xA000, 0, 0xBB);  // above the block: not the program's
  // The 16 image bytes end at 0810:000F, so the old byte at linear 8110h, right behind them, can
  // only vanish through the clearing.
  ASSERT_TRUE(LoadProgram(machine_, MakeExe(16)).ok());
  EXPECT_EQ(memory.Read8(0x0810, 0x0F), 15) << "the load image is in place";
  EXPECT_EQ(memory.Read8(0x0810, 0x10), 0) << "and the old bytes behind it are gone";
  EXPECT_EQ(memory.Read8(0x0800, 0x5123), 0);
  EXPECT_EQ(memory.Read8(0x4000, 0), 0);
  EXPECT_EQ(memory.Read8(0x9FFF, 0x0F), 0);
  EXPECT_EQ(memory.Read8(0xA000, 0), 0xBB);
}

TEST(LoaderEnvironmentTest, AnEmptyEnvironmentIsItsEndMarkAndThePath) {
  ScriptedHost host;
  MemoryFileSystem files;
  Machine machine(host, files, MachineOptions{.environment = {}, .program_path = "A:\\P.EXE"});
  const Result<LoadedProgram> loaded = LoadProgram(machine, MakeExe(16));
  ASSERT_OK(loaded);
  const uint16_t environment = machine.memory().Read16(loaded->psp_segment, 0x2C);
  // With no strings a single zero byte comes first, which puts the word 1 at offset 1 and the path
  // at offset 3.
  EXPECT_EQ(machine.memory().Read8(environment, 0), 0);
  EXPECT_EQ(machine.memory().Read16(environment, 1), 1);
  EXPECT_EQ(machine.memory().Read8(environment, 3), 'A');
}

TEST_F(LoaderTest, AFileOfWholePagesHasZeroInTheLastPageField) {
  const std::vector<uint8_t> file = MakeExe(1024 - 0x40);
  ASSERT_EQ(file[2], 0);
  EXPECT_TRUE(LoadProgram(machine_, file).ok());
}

TEST_F(LoaderTest, FilesThatAreNotTheRightKindOfExeAreRefused) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* says;  // a word the error must contain
  };
  // Each change breaks one check on a 512-byte file: a page count of 3 states 1536 bytes, 32
  // header paragraphs use up all 512, and a minimum of F000h exceeds the 9800h free paragraphs.
  // One machine serves all cases because LoadProgram refuses before it writes any memory.
  const Case cases[] = {
      {"truncated", [](auto& f) { f.resize(f.size() - 10); }, "size"},
      {"too short for a header", [](auto& f) { f.resize(20); }, "header"},
      {"wrong signature", [](auto& f) { f[0] = 'Z'; }, "signature"},
      {"relocations", [](auto& f) { PutWord(f, 0x06, 1); }, "relocation"},
      {"page count", [](auto& f) { PutWord(f, 0x04, 3); }, "size"},
      {"last-page bytes", [](auto& f) { PutWord(f, 0x02, 7); }, "size"},
      {"last-page bytes past a page", [](auto& f) { PutWord(f, 0x02, 600); }, "page"},
      {"header too small", [](auto& f) { PutWord(f, 0x08, 1); }, "header"},
      {"no load image", [](auto& f) { PutWord(f, 0x08, 32); }, "load image"},
      {"minimum allocation too large", [](auto& f) { PutWord(f, 0x0A, 0xF000); }, "memory"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = MakeExe(448);  // 512 bytes in all
    c.damage(file);
    const Result<LoadedProgram> loaded = LoadProgram(machine_, file);
    ASSERT_FALSE(loaded.ok()) << c.name;
    EXPECT_NE(loaded.error().message.find(c.says), std::string::npos)
        << c.name << ": " << loaded.error().message;
  }
}

TEST_F(LoaderTest, RunProgramReturnsTheExitCode) {
  const Result<LoadedProgram> loaded = LoadProgram(machine_, MakeExe(100));
  ASSERT_TRUE(loaded.ok());
  const int code = RunProgram(machine_, *loaded, [](Machine& machine, Registers& regs) {
    EXPECT_EQ(machine.program_segment(), regs.cs);
    Pc(machine, regs.cs).Terminate(3);
  });
  EXPECT_EQ(code, 3);
  // The same loaded program can run again because RunProgram works on a copy of its entry
  // registers.
  EXPECT_EQ(RunProgram(machine_, *loaded, [](Machine&, Registers&) {}), 0);
  EXPECT_THROW(
      RunProgram(machine_, *loaded, [](Machine&, Registers&) { throw RunawayProgram("stop"); }),
      RunawayProgram);
}

}  // namespace
}  // namespace docshow::platform
