#include "render/embedded_commands.h"

namespace docshow::render {

CommandOutcome EmbeddedCommands::RunEmbeddedCommand(uint16_t& position, core::Next& takeover) {
  // Until the commands are built, every command letter is consumed and ignored.
  (void)takeover;
  ++position;
  return CommandOutcome::kLineGoesOn;
}

}  // namespace docshow::render
