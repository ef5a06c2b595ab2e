/*
 * Keeps one constant table that pairs the warning names with their help text and answers two
 * questions from it: what the whole list is, and which name lies nearest to a given word. Both
 * functions read the same table, so a name that can be listed can also be suggested. Nothing here
 * changes at run time, and the views handed out point at static data.
 */
#include "hosts/lint/warning_ids.h"

#include <array>

#include "hosts/words/nearest_word.h"

namespace docshow::lint {

namespace {

// The array takes its length from these entries, and NearestWarningName sizes its own array from
// that. A constant in the header without an entry here would be neither listed nor suggested. The
// order is what callers of WarningNames() see.
constexpr std::array kNames = {
    WarningName{warning::kColourCode, "a colour code without two hex digits"},
    WarningName{warning::kStrayTilde, "a tilde that starts no code"},
    WarningName{warning::kUnknownCommand, "a command letter that names no command"},
    WarningName{warning::kMissingBrace, "~/X, ~/H or ~/F without its '{'"},
    WarningName{warning::kUnclosedArgument, "an argument without its '}' on the line"},
    WarningName{warning::kLongArgument, "an argument longer than the viewer takes"},
    WarningName{
        warning::kCommand,
        "every ~/X{ drawing can reach, from the line's start or mid-line, with its command"},
    WarningName{warning::kQuitFirstPage, "~/Q on the first screen"},
    WarningName{warning::kHiddenToEnd, "~/O with no ~/N after it"},
    WarningName{warning::kLockedToEnd, "~/P with no ~/R after it"},
    WarningName{warning::kMissingLabel, "a jump or a function key with no such label"},
    WarningName{warning::kRepeatedLabel, "a label that only a second key press reaches (note)"},
    WarningName{warning::kWideLine, "a line wider than 80 columns (note)"},
    WarningName{warning::kEndlessRestart, "restarts without end that the viewer cuts"},
    WarningName{warning::kRestartTooLong, "restarts too long for lint to follow to their end"},
    WarningName{warning::kCodePast80, "a code past the 80 columns the viewer reads"},
    WarningName{warning::kColourBeforeJump, "a label whose lines rely on a colour set above it"},
    WarningName{warning::kHiddenPastRight, "hidden text that shows once the reader moves right"},
    WarningName{warning::kSharedScreen,
                "a command that another label's page shows, so runs on its key too"},
    WarningName{warning::kEncoding,
                "a text that is not UTF-8 and reads wrongly as the PC's characters"},
    WarningName{warning::kConversion, "what reading the text changed or stood in for (note)"},
};

}  // namespace

// The span refers to the static table itself, so it stays valid for the whole run.
std::span<const WarningName> WarningNames() { return kNames; }

std::string_view NearestWarningName(std::string_view name) {
  // NearestWord is handed bare names, so they are copied out of the pairs first. The copies are
  // views of string literals and do not depend on this local array.
  std::array<std::string_view, kNames.size()> names;
  for (size_t i = 0; i < kNames.size(); ++i) {
    names[i] = kNames[i].name;
  }
  return hosts::NearestWord(name, names);
}

}  // namespace docshow::lint
