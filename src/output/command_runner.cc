#include "output/command_runner.h"

namespace docshow::output {

// Placeholder until running commands is built.
void CommandRunner::RunCommand(uint16_t) {}

}  // namespace docshow::output
