// Stand-ins for the host and its files, for the platform's tests.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/machine.h"

namespace docshow::platform::testing {

// Keys come from a queue: each wait types the next one, or throws when none is left.
class ScriptedHost : public Host {
 public:
  struct OutOfKeys {};

  void OnKeyboardWait(Machine& machine, KeyboardWait wait) override {
    waits.push_back(wait);
    if (on_wait) {
      on_wait(machine, wait);
      return;
    }
    if (wait == KeyboardWait::kPoll) {
      return;
    }
    if (keys.empty()) {
      throw OutOfKeys{};
    }
    machine.keyboard().Type(keys.front());
    keys.pop_front();
  }
  uint32_t ReadTickCount(Machine&) override { return ticks; }
  void Beep() override { ++beeps; }
  bool AskWhetherToRun(Machine&, std::string_view command) override {
    asked.emplace_back(command);
    return consent;
  }
  void OnCommandRefused(Machine&, std::string_view command,
                        std::optional<std::string_view> reason) override {
    refused.push_back({std::string(command), reason ? std::string(*reason) : "the policy"});
  }
  void RunShellCommand(Machine&, std::string_view command) override {
    commands.emplace_back(command);
  }

  std::deque<Key> keys;
  std::function<void(Machine&, KeyboardWait)> on_wait;  // replaces the queue when set
  std::vector<KeyboardWait> waits;
  uint32_t ticks = 0;
  int beeps = 0;
  bool consent = true;             // the answer AskWhetherToRun gives
  std::vector<std::string> asked;  // the commands consent was asked for
  // The commands refused without a question, each with its reason ("the policy" for kRefuse).
  std::vector<std::pair<std::string, std::string>> refused;
  std::vector<std::string> commands;
};

// Files held in memory by name, with one position per handle.
class MemoryFileSystem : public FileSystem {
 public:
  std::optional<int> Create(std::string_view name) override {
    if (refuse.count(std::string(name)) != 0) {
      return std::nullopt;
    }
    contents[std::string(name)].clear();
    return Add(name);
  }
  std::optional<int> Open(std::string_view name, uint8_t) override {
    if (contents.count(std::string(name)) == 0) {
      return std::nullopt;
    }
    return Add(name);
  }
  std::optional<uint16_t> Write(int handle, std::span<const uint8_t> bytes) override {
    if (open.count(handle) == 0) {
      return std::nullopt;
    }
    auto& [name, position] = open[handle];
    std::string& text = contents[name];
    if (bytes.empty()) {
      text.resize(position);
    }
    for (const uint8_t byte : bytes) {
      if (position < text.size()) {
        text[position] = static_cast<char>(byte);
      } else {
        text.push_back(static_cast<char>(byte));
      }
      ++position;
    }
    return static_cast<uint16_t>(bytes.size());
  }
  bool Close(int handle) override { return open.erase(handle) == 1; }

  std::map<std::string, std::string> contents;
  std::map<int, std::pair<std::string, size_t>> open;
  std::map<std::string, bool> refuse;  // names Create fails for

 private:
  int Add(std::string_view name) {
    open[next_] = {std::string(name), 0};
    return next_++;
  }
  int next_ = 100;
};

// The text of a screen row, without its attributes.
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < Screen::kColumns; ++column) {
    text.push_back(static_cast<char>(screen.at(row, column).character));
  }
  return text;
}

}  // namespace docshow::platform::testing
