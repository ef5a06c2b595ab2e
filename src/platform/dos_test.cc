/*
 * Drives the DOS services through software interrupts on a whole machine, with files in memory and
 * a scripted host in place of the real ones. A test lays names, buffers and parameter blocks in
 * the program's segment, issues the call, then checks the returned registers together with what
 * reached the screen, the files or the host. The later fixtures build on the first and differ in
 * the options the machine starts with: the command policy and the environment. Those options are
 * fixed at construction, which is why each variation needs a fixture of its own.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/test_support.h"

namespace docshow::platform {
namespace {

using testing::MemoryFileSystem;
using testing::RowText;
using testing::ScriptedHost;

// Code, data and stack all share this segment in the calls below, so an offset returned by Put can
// go straight into DX.
constexpr uint16_t kSegment = 0x0800;

class DosTest : public ::testing::Test {
 protected:
  // Derived fixtures pass their options through here because the machine takes them only when it
  // is built.
  explicit DosTest(MachineOptions options = {})
      : machine_(host_, files_, std::move(options)), pc_(machine_, kSegment) {
    machine_.set_program_segment(kSegment);
  }

  // Puts bytes at offset in the program's segment and returns the offset.
  uint16_t Put(uint16_t offset, std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      machine_.memory().Write8(kSegment, static_cast<uint16_t>(offset + i),
                               static_cast<uint8_t>(bytes[i]));
    }
    return offset;
  }
  // Uses one byte more than the name, for the zero that ReadName stops at. The zero is written
  // from a counted string, as a "\0" literal would convert to an empty view and write nothing.
  uint16_t PutName(uint16_t offset, std::string_view name) {
    Put(offset, name);
    Put(static_cast<uint16_t>(offset + name.size()), std::string(1, '\0'));
    return offset;
  }
  // Takes the registers by value and returns them as the service left them, so the caller's own
  // set stays unchanged for comparison. An exception from the service passes through.
  Registers Call(uint8_t vector, Registers regs) {
    machine_.Interrupt(vector, regs);
    return regs;
  }
  // AX carries the function in its high byte and any argument in its low one: 0x3D02 is function
  // 3Dh with access 2.
  Registers Dos(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    regs.cs = regs.ds = regs.es = regs.ss = kSegment;
    return Call(0x21, regs);
  }

  // The order of these members matters: machine_ is built from host_ and files_, and pc_ from
  // machine_, so each must be declared after what it uses.
  ScriptedHost host_;
  MemoryFileSystem files_;
  Machine machine_;
  Pc pc_;
};

TEST_F(DosTest, DisplayStringGoesThroughTheTeletypeUpToTheDollar) {
  pc_.SetCursor(2, 0);
  // From row 2, CR LF leads to row 3, the tab moves from column 0 to 8, and "two" fills columns 8
  // to 10, leaving the cursor at 11. Nothing after the '$' is printed.
  pc_.DisplayString(Put(0x200, "  one\r\n\ttwo$three"));
  const Screen screen = machine_.screen();
  EXPECT_EQ(RowText(screen, 2).substr(0, 6), "  one ");
  EXPECT_EQ(RowText(screen, 3).substr(0, 12), "        two ") << "a tab goes to column 8";
  EXPECT_EQ(screen.cursor_row, 3);
  EXPECT_EQ(screen.cursor_column, 11);

  // The host's text goes on from the same cursor, so its CR LF takes it from row 3 to row 4.
  machine_.WriteConsole("\r\nhost");
  EXPECT_EQ(RowText(machine_.screen(), 4).substr(0, 5), "host ");
}

TEST_F(DosTest, AStringWithoutADollarIsAFault) {
  // Fills all 64K of the segment, because the scan wraps at its end and any '$' left in it would
  // end the string.
  for (uint32_t offset = 0; offset < 0x10000; ++offset) {
    machine_.memory().Write8(0x3000, static_cast<uint16_t>(offset), 'x');
  }
  Registers regs;
  regs.set_ah(0x09);
  regs.ds = 0x3000;
  EXPECT_THROW(machine_.Interrupt(0x21, regs), ProgramFault);
  // A blank corner shows that the fault came before any character was printed.
  EXPECT_EQ(machine_.screen().at(0, 0).character, ' ');
}

TEST_F(DosTest, CreateWriteAndCloseAFile) {
  const uint16_t name = PutName(0x200, "OUT.TXT");
  const std::optional<uint16_t> handle = pc_.CreateFile(name);
  ASSERT_TRUE(handle);
  EXPECT_EQ(*handle, 5) << "0-4 are the standard handles";
  Registers regs = Dos(0x4000, *handle, 5, Put(0x300, "hello"));
  EXPECT_FALSE(regs.carry);
  EXPECT_EQ(regs.ax, 5);
  EXPECT_FALSE(Dos(0x3E00, *handle).carry);
  EXPECT_EQ(files_.contents["OUT.TXT"], "hello");
  EXPECT_TRUE(files_.open.empty());

  // The first close emptied the slot, so the second finds no open handle and gets error 6.
  regs = Dos(0x3E00, *handle);
  EXPECT_TRUE(regs.carry) << "closed twice";
  EXPECT_EQ(regs.ax, 6);
}

TEST_F(DosTest, OpenForWritingAndAWriteOfNothingCuts) {
  files_.contents["OLD.TXT"] = "0123456789";
  const std::optional<uint16_t> handle = pc_.OpenFile(PutName(0x200, "OLD.TXT"), 2);
  ASSERT_TRUE(handle);
  Dos(0x4000, *handle, 3, Put(0x300, "abc"));
  EXPECT_EQ(files_.contents["OLD.TXT"], "abc3456789");
  // After "abc" the position is 3, so writing no bytes there cuts "abc3456789" down to "abc".
  EXPECT_FALSE(Dos(0x4000, *handle, 0, 0x300).carry);
  EXPECT_EQ(files_.contents["OLD.TXT"], "abc");
}

TEST_F(DosTest, FailuresSetCarryAndAnErrorCode) {
  files_.refuse["BAD"] = true;
  struct Case {
    const char* name;
    Registers regs;
    uint16_t error;
  };
  // The names lie 0x10 bytes apart so that the second does not overwrite the first, which takes
  // four bytes with its zero.
  const uint16_t bad = PutName(0x200, "BAD");
  const uint16_t missing = PutName(0x210, "MISSING");
  // The calls run while this array is filled, and each case keeps the registers its call returned.
  // The bad access code is paired with a missing file to show that the access is checked first:
  // 0x0C, not 2. Handle 9 is a closed slot, while 300 must be refused before it is used as an
  // index.
  const Case cases[] = {
      {"create refused", Dos(0x3C00, 0, 0, bad), 5},
      {"open of a missing file", Dos(0x3D02, 0, 0, missing), 2},
      {"open with a bad access code", Dos(0x3D03, 0, 0, missing), 0x0C},
      {"write to a handle never opened", Dos(0x4000, 9, 1, 0), 6},
      {"write to a handle past the table", Dos(0x4000, 300, 1, 0), 6},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.regs.carry) << c.name;
    EXPECT_EQ(c.regs.ax, c.error) << c.name;
  }
}

TEST_F(DosTest, HandlesOneAndTwoWriteToTheConsole) {
  const Registers regs = Dos(0x4000, 1, 3, Put(0x300, "out"));
  EXPECT_FALSE(regs.carry);
  EXPECT_EQ(regs.ax, 3);
  // The second write continues at the cursor the first one left, which gives "outerr" on one row.
  Dos(0x4000, 2, 3, Put(0x300, "err"));
  EXPECT_EQ(RowText(machine_.screen(), 0).substr(0, 7), "outerr ");
}

TEST_F(DosTest, ResizeMemoryGrowsUpToConventionalMemoryOnly) {
  machine_.set_program_block({kSegment, 0x1010});
  Registers regs = Dos(0x4A00, 0x0200);
  // A successful resize leaves AX and BX as they were, so the same registers can make the call
  // again.
  regs.es = kSegment;
  regs = Call(0x21, regs);
  EXPECT_FALSE(regs.carry);
  EXPECT_EQ(machine_.program_block(), (MemoryBlock{kSegment, 0x0200}));

  regs.ax = 0x4A00;
  // The block may reach from 0x0800 up to 0xA000, which is 0x9800 paragraphs; asking for 0xA000 is
  // too much, and BX comes back with 0x9800.
  regs.bx = 0xA000;
  regs = Call(0x21, regs);
  EXPECT_TRUE(regs.carry);
  EXPECT_EQ(regs.ax, 8);
  EXPECT_EQ(regs.bx, 0xA000 - kSegment) << "the largest size it could have";
  EXPECT_EQ(machine_.program_block().paragraphs, 0x0200);

  // AX holds the error code of the failed call, so the function number has to be loaded again.
  regs.ax = 0x4A00;
  regs.bx = 0x10;
  // A segment that is not the program block's own gives error 9, even for a size that would fit.
  regs.es = 0x1234;
  regs = Call(0x21, regs);
  EXPECT_TRUE(regs.carry);
  EXPECT_EQ(regs.ax, 9);
}

TEST_F(DosTest, TerminateEndsTheProgramAndClosesItsFiles) {
  ASSERT_TRUE(pc_.CreateFile(PutName(0x200, "A")));
  // Termination does not return: it closes the handles and then throws ProgramEnded with the exit
  // code.
  try {
    pc_.Terminate(7);
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 7);
  }
  EXPECT_TRUE(files_.open.empty());
  try {
    // The older call carries no exit code, so it ends with 0. It also runs here with every file
    // already closed.
    pc_.TerminateOld();
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 0);
  }
}

TEST_F(DosTest, TheTraceSeesEveryCallBeforeItsService) {
  std::vector<std::pair<uint8_t, uint16_t>> calls;
  // The trace runs before the service, so at the teletype call the corner of the screen must still
  // be blank.
  machine_.SetTrace([&](uint8_t vector, const Registers& regs) {
    if (vector == 0x10) {
      EXPECT_EQ(machine_.screen().at(0, 0).character, ' ') << "the service has not run yet";
    }
    calls.emplace_back(vector, regs.ax);
  });
  pc_.Teletype('x');
  // Function 01h is not one the dispatcher knows; the call throws, but the trace has recorded it
  // by then.
  EXPECT_THROW(Dos(0x0100), UnsupportedService);
  // 0x0E78 is function 0Eh with 'x' (78h) in AL.
  EXPECT_EQ(calls, (std::vector<std::pair<uint8_t, uint16_t>>{{0x10, 0x0E78}, {0x21, 0x0100}}));
}

// The command interpreter's load and execute, with the parameter block the viewer builds.
class ExecuteTest : public DosTest {
 protected:
  // Commands are allowed by default, so tests that are not about the policy see them reach the
  // host.
  explicit ExecuteTest(MachineOptions options = {.commands = CommandPolicy::kAllow})
      : DosTest(std::move(options)) {}

  static constexpr uint16_t kPath = 0x0200;
  static constexpr uint16_t kTail = 0x0300;
  static constexpr uint16_t kBlock = 0x0400;

  // Builds what function 4Bh reads: the path at DS:DX, and at ES:BX a parameter block that points
  // to the command tail.
  Registers Execute(std::string_view path, std::string_view tail_text) {
    PutName(kPath, path);
    // The length byte leaves out the closing carriage return: "/C dir" is stored as 6, its six
    // characters, then 0Dh.
    Put(kTail, std::string(1, static_cast<char>(tail_text.size())) + std::string(tail_text) + "\r");
    Memory& memory = machine_.memory();
    // Seven words: the environment segment, then offset and segment of the tail and of two FCBs.
    // The service reads only the words at 2 and 4.
    memory.Write16(kSegment, kBlock + 0, 0);
    memory.Write16(kSegment, kBlock + 2, kTail);
    memory.Write16(kSegment, kBlock + 4, kSegment);
    memory.Write16(kSegment, kBlock + 6, 0x5C);
    memory.Write16(kSegment, kBlock + 8, kSegment);
    memory.Write16(kSegment, kBlock + 10, 0x6C);
    memory.Write16(kSegment, kBlock + 12, kSegment);
    Registers regs;
    regs.ax = 0x4B00;
    regs.ds = regs.es = regs.ss = regs.cs = kSegment;
    regs.dx = kPath;
    regs.bx = kBlock;
    // SP, IP and SI get recognizable values so that a test can tell whether they survived the
    // call.
    regs.sp = 0x15D0;
    regs.ip = 0x1700;
    regs.si = 0x1234;
    return Call(0x21, regs);
  }
};

TEST_F(ExecuteTest, TheInterpreterRunsWhatFollowsSlashC) {
  struct Case {
    const char* tail;
    std::optional<std::string> command;
  };
  // A bare "/C" still runs an empty command, and spaces after a command are kept. "/Cdir" has no
  // space after the switch, so nothing runs, though the call succeeds all the same.
  const Case cases[] = {
      {"/C dir", "dir"},       {"/c   ver ", "ver "}, {"/C", ""},         {"/C ", ""},
      {"/Cdir", std::nullopt}, {"dir", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // All cases share one host, so what the previous case ran must be cleared first.
    host_.commands.clear();
    const Registers regs = Execute("c:\\command.com", c.tail);
    EXPECT_FALSE(regs.carry) << c.tail;
    if (c.command) {
      EXPECT_EQ(host_.commands, std::vector{*c.command}) << c.tail;
    } else {
      EXPECT_TRUE(host_.commands.empty()) << c.tail;
    }
  }
}

TEST_F(ExecuteTest, OnlyCodeSegmentAndInstructionPointerSurvive) {
  const Registers regs = Execute("C:\\COMMAND.COM", "/C dir");
  EXPECT_EQ(regs.cs, kSegment);
  EXPECT_EQ(regs.ip, 0x1700);
  // These registers are overwritten on success, so a caller that counts on them, its stack
  // included, has to restore them itself.
  EXPECT_NE(regs.ds, kSegment);
  EXPECT_NE(regs.es, kSegment);
  EXPECT_NE(regs.ss, kSegment);
  EXPECT_NE(regs.sp, 0x15D0);
  EXPECT_NE(regs.si, 0x1234);
  EXPECT_FALSE(regs.carry);
}

TEST_F(ExecuteTest, AnyOtherProgramIsNotFound) {
  const Registers regs = Execute("C:\\OTHER.EXE", "/C dir");
  EXPECT_TRUE(regs.carry);
  EXPECT_EQ(regs.ax, 2);
  // The path is compared before anything is scrambled, so a failed load hands back the caller's
  // DS.
  EXPECT_EQ(regs.ds, kSegment);
  EXPECT_TRUE(host_.commands.empty());
}

// What becomes of a command under each policy, with each answer the host could give: the host is
// asked only under kAsk, told of every refusal it was not asked about, and a refused command
// finds no interpreter. A command holding a NUL is refused under every policy.
struct PolicyCase {
  const char* name;
  CommandPolicy policy;
  bool consent;  // what the host answers if it is asked
  // A view and not a C string, because some tails hold a NUL that must not end them.
  std::string_view tail;
  bool asked;
  const char* refused;  // the reason the host is told (nullptr: none)
};

// Named in the test's output by its case.
void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

// The length is given because the literal would otherwise end at its NUL: 8 characters before it,
// the NUL itself and 2 after make 11.
constexpr std::string_view kNulTail("/C del a\0 b", 11);
constexpr std::string_view kNulReason = "it holds a NUL byte, where a shell would end the command";

// Where the host should not be asked, its answer is mostly set against the expected outcome:
// kAllow runs despite a no, and kRefuse refuses despite a yes. An answer wrongly taken into
// account would show.
const PolicyCase kPolicyCases[] = {
    {"AllowRunsWithoutAsking", CommandPolicy::kAllow, false, "/C dir", false, nullptr},
    {"AskRunsOnAYes", CommandPolicy::kAsk, true, "/C dir", true, nullptr},
    {"AskRefusesOnANo", CommandPolicy::kAsk, false, "/C dir", true, nullptr},
    {"RefuseTellsWithoutAsking", CommandPolicy::kRefuse, true, "/C dir", false, "the policy"},
    {"AllowRefusesANul", CommandPolicy::kAllow, true, kNulTail, false, kNulReason.data()},
    {"AskRefusesANulWithoutAsking", CommandPolicy::kAsk, true, kNulTail, false, kNulReason.data()},
    {"RefuseTellsANulsReason", CommandPolicy::kRefuse, true, kNulTail, false, kNulReason.data()},
};

class ExecutePolicyTest : public ExecuteTest, public ::testing::WithParamInterface<PolicyCase> {
 protected:
  // The parameter is already available during construction, where the policy is needed to build
  // the machine.
  ExecutePolicyTest() : ExecuteTest(MachineOptions{.commands = GetParam().policy}) {
    host_.consent = GetParam().consent;
  }
};

TEST_P(ExecutePolicyTest, RunsRefusesOrAsks) {
  const PolicyCase& c = GetParam();
  // Drops "/C " and keeps everything after it, so the NUL tail leaves the 8 bytes "del a", NUL, "
  // b".
  const std::string command(c.tail.substr(3));
  const Registers regs = Execute("C:\\COMMAND.COM", c.tail);
  // A no from the host also stops the command but leaves `refused` null, because the host is not
  // told of a refusal it made itself.
  const bool runs = c.refused == nullptr && (!c.asked || c.consent);
  EXPECT_EQ(host_.asked, c.asked ? std::vector{command} : std::vector<std::string>{});
  using Refusals = std::vector<std::pair<std::string, std::string>>;
  const Refusals refused = c.refused ? Refusals{{command, c.refused}} : Refusals{};
  EXPECT_EQ(host_.refused, refused);
  EXPECT_EQ(host_.commands, runs ? std::vector{command} : std::vector<std::string>{});
  EXPECT_EQ(regs.carry, !runs);
  if (!runs) {
    EXPECT_EQ(regs.ax, 2);
    EXPECT_EQ(regs.ds, kSegment);  // a failed load keeps the caller's registers
  }
}

// The case names become parts of test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EachPolicyAndAnswer, ExecutePolicyTest, ::testing::ValuesIn(kPolicyCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(NeverRunReasonTest, RefusesOnlyACommandHoldingANulByte) {
  // Only NUL matters: a shell separator, a control character and a byte above 7Fh all pass.
  EXPECT_FALSE(NeverRunReason("rm -i x; echo \x01\xFF"));
  // The 25 bytes are 14 before the NUL, the NUL and 10 after. A shell that stopped at the NUL
  // would run the command without its "--dry-run".
  EXPECT_TRUE(NeverRunReason(std::string_view("git clean -fdx\0 --dry-run", 25)));
  EXPECT_TRUE(NeverRunReason(std::string_view("\0", 1)));
}

// COMSPEC comes second in the environment, so the lookup has to go past another entry to find it.
class ExecuteOwnShellTest : public ExecuteTest {
 protected:
  ExecuteOwnShellTest()
      : ExecuteTest(MachineOptions{.environment = {"PATH=C:\\", "COMSPEC=D:\\SHELL.EXE"},
                                   .commands = CommandPolicy::kAllow}) {}
};

TEST_F(ExecuteOwnShellTest, TheInterpreterIsTheOneComspecNames) {
  // With COMSPEC set, the usual interpreter's path is a program like any other and is not found.
  EXPECT_TRUE(Execute("C:\\COMMAND.COM", "/C dir").carry);
  EXPECT_FALSE(Execute("d:\\Shell.exe", "/C dir").carry);
  // Two loads were tried, but only the one that matched COMSPEC, whatever its case, ran its
  // command.
  EXPECT_EQ(host_.commands, std::vector<std::string>{"dir"});
}

}  // namespace
}  // namespace docshow::platform
