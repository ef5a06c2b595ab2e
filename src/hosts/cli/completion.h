// Shell completion for docshow, made from the same option tables that parse its command line, so
// that a new option is completed as soon as it exists.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docshow::hosts {

// The shells a completion script is made for.
std::vector<std::string> CompletionShells();

// The completion script of `shell` (one of CompletionShells()) for the commands of `app`, which
// must all be registered; nullopt for a shell it does not know. A value is completed as a file
// name when it names a file (its type is FILE, IMAGE, TEXT, PAGE... or TARGET), from its list
// when the option checks for one of a list (OneOf), and not at all otherwise.
std::optional<std::string> CompletionScript(CLI::App& app, std::string_view shell);

}  // namespace docshow::hosts
