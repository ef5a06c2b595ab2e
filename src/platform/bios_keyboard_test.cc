/*
 * Checks the emulated keyboard and timer services, called through Pc or as raw interrupts, with a
 * scripted host in place of a front-end. Keys enter the ring either directly through
 * Keyboard::Type or from the host while the program waits, and leave through ReadKey. The tests
 * also pin down when the host is asked for keys, and how many service calls a program may make
 * without looking at the keyboard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc.h"
#include "platform/test_support.h"

namespace docshow::platform {
namespace {

using testing::MemoryFileSystem;
using testing::ScriptedHost;

// Character and scan code both follow n, so a lost, repeated or reordered key shows: 0 gives 'a'
// with 10h, 14 gives 'o' with 1Eh.
Key KeyNumber(int n) { return {static_cast<uint8_t>('a' + n), static_cast<uint8_t>(0x10 + n)}; }

class KeyboardTest : public ::testing::Test {
 protected:
  explicit KeyboardTest(MachineOptions options = {})
      : machine_(host_, files_, std::move(options)), pc_(machine_, 0x0800) {}

  // machine_ is built from host_ and files_, and pc_ from machine_, so this order of declaration
  // must stay.
  ScriptedHost host_;
  MemoryFileSystem files_;
  Machine machine_;
  Pc pc_;
};

TEST_F(KeyboardTest, TheBufferHoldsFifteenKeysInOrderAndDropsTheRest) {
  Keyboard& keyboard = machine_.keyboard();
  // Going round the ring twice checks the wrap of head and tail at the end of the slots.
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < Keyboard::kCapacity; ++n) {
      ASSERT_TRUE(keyboard.Type(KeyNumber(n))) << "round " << round << " key " << n;
    }
    // Number 20 lies outside the 0 to 14 typed above, so it would stand out among the keys read
    // back.
    EXPECT_FALSE(keyboard.Type(KeyNumber(20)));
    EXPECT_EQ(keyboard.Count(), Keyboard::kCapacity);
    for (int n = 0; n < Keyboard::kCapacity; ++n) {
      ASSERT_EQ(pc_.ReadKey(), KeyNumber(n)) << "round " << round << " key " << n;
    }
    EXPECT_TRUE(keyboard.Empty());
    EXPECT_TRUE(host_.waits.empty());
    keyboard.Type(KeyNumber(0));  // moves the ring's start for the next round
    pc_.ReadKey();
  }
}

TEST_F(KeyboardTest, TheBufferLivesInTheBiosDataArea) {
  machine_.keyboard().Type({'x', 0x2D});
  const Memory& memory = machine_.memory();
  // Head stays at the first slot and tail moves on one word. The slot holds scan 2Dh high and 'x'
  // (78h) low.
  EXPECT_EQ(memory.Read16(0x40, 0x1A), 0x1E);
  EXPECT_EQ(memory.Read16(0x40, 0x1C), 0x20);
  EXPECT_EQ(memory.Read16(0x40, 0x1E), 0x2D78);
}

TEST_F(KeyboardTest, ReadWaitsForTheHostUntilAKeyIsTyped) {
  int waits = 0;
  host_.on_wait = [&](Machine& machine, KeyboardWait wait) {
    EXPECT_EQ(wait, KeyboardWait::kRead);
    if (++waits == 3) {  // the first two waits type nothing
      machine.keyboard().Type({0, 0x48});
    }
  };
  // The wait loop runs inside this one call, which returns only after the third wait.
  EXPECT_EQ(pc_.ReadKey(), (Key{0, 0x48}));
  EXPECT_EQ(waits, 3);
  EXPECT_TRUE(machine_.keyboard().Empty());
}

TEST_F(KeyboardTest, StatusLeavesTheKeyInTheBuffer) {
  machine_.keyboard().Type({'q', 0x10});
  EXPECT_EQ(pc_.KeyStatus(), (Key{'q', 0x10}));
  EXPECT_EQ(pc_.KeyStatus(), (Key{'q', 0x10}));
  EXPECT_EQ(pc_.ReadKey(), (Key{'q', 0x10}));
  EXPECT_EQ(pc_.KeyStatus(), std::nullopt);
}

TEST_F(KeyboardTest, OnlyASecondEmptyPollWithoutAReadAsksTheHost) {
  EXPECT_EQ(pc_.KeyStatus(), std::nullopt);
  EXPECT_TRUE(host_.waits.empty()) << "the first empty poll is not a wait";
  EXPECT_EQ(pc_.KeyStatus(), std::nullopt);
  EXPECT_EQ(pc_.KeyStatus(), std::nullopt);
  // Three polls give two waits, as the first was not reported.
  EXPECT_EQ(host_.waits, (std::vector{KeyboardWait::kPoll, KeyboardWait::kPoll}));

  host_.keys = {{'k', 0x25}};
  pc_.ReadKey();  // a read starts the count again
  // The read had to wait for the host too, so its record is cleared before the next poll is
  // judged.
  host_.waits.clear();
  EXPECT_EQ(pc_.KeyStatus(), std::nullopt);
  EXPECT_TRUE(host_.waits.empty());

  // A key the host types while the program polls is reported by that same poll.
  host_.on_wait = [](Machine& machine, KeyboardWait) { machine.keyboard().Type({' ', 0x39}); };
  // The poll above was the first empty one since the read, so this second one reaches the host.
  EXPECT_EQ(pc_.KeyStatus(), (Key{' ', 0x39}));
}

class RunawayTest : public KeyboardTest {
 protected:
  RunawayTest() : KeyboardTest(MachineOptions{.runaway_call_limit = 10}) {}
};

TEST_F(RunawayTest, ServiceCallsWithoutTheKeyboardStopTheProgram) {
  for (int call = 0; call < 10; ++call) {
    pc_.ReadTickCount();
  }
  EXPECT_THROW(pc_.ReadTickCount(), RunawayProgram);

  machine_.keyboard().Type({'a', 0x1E});
  pc_.KeyStatus();  // looking at the keyboard starts the count again
  for (int call = 0; call < 9; ++call) {
    pc_.GetVideoMode();
  }
  // Nine calls and this port read make the ten allowed; the next one throws.
  EXPECT_NO_THROW(pc_.In(0x3DA));
  EXPECT_THROW(pc_.In(0x3DA), RunawayProgram) << "a loop on a port runs away too";
}

TEST_F(KeyboardTest, TheTickCountComesFromTheHost) {
  host_.ticks = 0x0012ABCD;
  Registers regs;
  // AH = 0 selects the tick count; AL starts as FFh so that the service's clearing of it can be
  // seen.
  regs.ax = 0x00FF;
  machine_.Interrupt(0x1A, regs);
  EXPECT_EQ(regs.cx, 0x0012);
  EXPECT_EQ(regs.dx, 0xABCD);
  EXPECT_EQ(regs.al(), 0);
}

}  // namespace
}  // namespace docshow::platform
