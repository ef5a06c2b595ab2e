#include "hosts/files/file_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/assert_ok.h"
#include "test_support/temp_folder.h"

namespace docshow::hosts {
namespace {

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  }
  return bytes;
}

class ReadWholeFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  docshow::testing::TempFolder temp_;
  const std::filesystem::path folder_ = temp_.path();
};

// A file comes back byte for byte up to the bound, and one byte more is refused.
TEST_F(ReadWholeFileTest, ReadsAFileUpToTheBoundAndRefusesALongerOne) {
  constexpr size_t kBound = 200'000;
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65'536}, size_t{65'537}, kBound}) {
    const std::vector<uint8_t> bytes = Pattern(size);
    const Result<std::vector<uint8_t>> read = ReadWholeFile(Write("f", bytes), kBound);
    ASSERT_OK(read) << size;
    EXPECT_EQ(*read, bytes) << size;
  }
  const Result<std::vector<uint8_t>> longer =
      ReadWholeFile(Write("f", Pattern(kBound + 1)), kBound);
  ASSERT_FALSE(longer.ok());
  EXPECT_NE(longer.error().message.find("too large (more than 200000 bytes)"), std::string::npos);
}

// A pipe tells no size: it is read to its end, in as many reads as it takes.
TEST_F(ReadWholeFileTest, ReadsAPipeToItsEnd) {
  const std::string fifo = (folder_ / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<uint8_t> bytes = Pattern(300'000);
  std::thread writer([&] {
    std::ofstream out(fifo, std::ios::binary);
    for (size_t at = 0; at < bytes.size(); at += 1000) {
      out.write(reinterpret_cast<const char*>(bytes.data() + at), 1000).flush();
    }
  });
  const Result<std::vector<uint8_t>> read = ReadWholeFile(fifo, 1'000'000);
  writer.join();
  ASSERT_OK(read);
  EXPECT_EQ(*read, bytes);
}

// A signal that ends docshow while -o is being written takes the temporary file with it: the
// signal is sent once the temporary file is there, in the middle of a long write.
TEST_F(ReadWholeFileTest, ASignalWhileWritingLeavesNoTemporaryFile) {
  const std::vector<uint8_t> bytes(size_t{64} << 20, 'x');
  const std::string output = (folder_ / "out.exe").string();
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      (void)WriteOutputFile(output, bytes);
      _exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool temporary_seen = false;
    while (!temporary_seen && std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        temporary_seen =
            temporary_seen || entry.path().filename().string().starts_with(".docshow-");
      }
    }
    kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(temporary_seen);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_TRUE(std::filesystem::is_empty(folder_)) << signal_number << ": left behind";
  }
}

}  // namespace
}  // namespace docshow::hosts
