#include "hosts/cli/commands.h"

namespace docshow::hosts {
void AddViewCommand(CLI::App&) {}
}  // namespace docshow::hosts
