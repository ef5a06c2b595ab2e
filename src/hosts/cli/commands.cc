/*
 * Holds one exit code, 0 until set; the last call wins.
 */
#include "hosts/cli/commands.h"

namespace docshow::hosts {
namespace {
int exit_code = 0;
}  // namespace

int ExitCode() { return exit_code; }
void SetExitCode(int code) { exit_code = code; }

}  // namespace docshow::hosts
