#include "hosts/cli/commands.h"

namespace docshow::hosts {
void AddImageCommands(CLI::App&) {}
}  // namespace docshow::hosts
