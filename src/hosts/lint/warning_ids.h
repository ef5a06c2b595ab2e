// The names of lint's warnings and notes: shown as [-Wname] after each finding, and taken by
// -Wno-name (leave it out) and -Werror=name (make it an error) on lint and make.
#pragma once

#include <span>
#include <string_view>

namespace docshow::lint {

namespace warning {
inline constexpr std::string_view kColourCode = "colour-code";
inline constexpr std::string_view kStrayTilde = "stray-tilde";
inline constexpr std::string_view kUnknownCommand = "unknown-command";
inline constexpr std::string_view kMissingBrace = "missing-brace";
inline constexpr std::string_view kUnclosedArgument = "unclosed-argument";
inline constexpr std::string_view kLongArgument = "long-argument";
inline constexpr std::string_view kCommand = "command";
inline constexpr std::string_view kQuitFirstPage = "quit-first-page";
inline constexpr std::string_view kHiddenToEnd = "hidden-to-end";
inline constexpr std::string_view kLockedToEnd = "locked-to-end";
inline constexpr std::string_view kMissingLabel = "missing-label";
inline constexpr std::string_view kRepeatedLabel = "repeated-label";
inline constexpr std::string_view kWideLine = "wide-line";
inline constexpr std::string_view kEndlessRestart = "endless-restart";
inline constexpr std::string_view kRestartTooLong = "restart-too-long";
inline constexpr std::string_view kCodePast80 = "code-past-80";
inline constexpr std::string_view kColourBeforeJump = "colour-before-jump";
inline constexpr std::string_view kHiddenPastRight = "hidden-past-right";
inline constexpr std::string_view kSharedScreen = "shared-screen";
inline constexpr std::string_view kEncoding = "encoding";
inline constexpr std::string_view kConversion = "conversion";
}  // namespace warning

struct WarningName {
  std::string_view name;
  std::string_view about;  // one line for the help and the shell completions
};

// Every name, in the order the help lists them.
std::span<const WarningName> WarningNames();

// The name in WarningNames() closest to `name` (for "did you mean"), or empty when none is close.
std::string_view NearestWarningName(std::string_view name);

}  // namespace docshow::lint
