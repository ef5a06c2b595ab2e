// The emulated PC's host in a browser page: keys from the page's keyboard events, ticks from the
// real time of day, the screen shown whenever the program waits, no commands.
//
// Waiting never keeps a CPU busy: when the Pacer (hosts/pacing/pacer.h) says the program sleeps,
// until a key or until the next tick or a key, it is suspended (Asyncify unwinds the viewer's
// stack back to the browser, which resumes it when a key comes or the time is up). The rules are
// the terminal front-end's, from the same Pacer.
#pragma once

#include <cstdint>
#include <string_view>

#include "hosts/pacing/pacer.h"
#include "hosts/web/page_screen.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace docshow::hosts {

class WebHost : public platform::Host {
 public:
  void OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) override;
  uint32_t ReadTickCount(platform::Machine& machine) override;
  void Beep() override { ++beeps_; }
  // A web page has no shell: its policy refuses every command, so it is never asked, and the
  // page says which command was refused.
  bool AskWhetherToRun(platform::Machine&, std::string_view) override { return false; }
  void OnCommandRefused(platform::Machine& machine, std::string_view command,
                        std::optional<std::string_view> reason) override;
  // Never called, since every command is refused.
  void RunShellCommand(platform::Machine&, std::string_view) override {}

  int beeps() const { return beeps_; }
  // Shows the screen as it stands.
  void Show(const platform::Machine& machine) { page_screen_.Show(machine); }

 private:
  // Types the keys the page has, as many as the PC's buffer takes; whether any went in.
  static bool TypeKeys(platform::Machine& machine);

  Pacer pacer_;
  int beeps_ = 0;
  PageScreen page_screen_;
};

}  // namespace docshow::hosts
