#include "hosts/cli/commands.h"

namespace docshow::hosts {
void AddPlayCommand(CLI::App&) {}
}  // namespace docshow::hosts
