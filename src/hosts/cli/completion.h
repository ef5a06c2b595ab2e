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
// must all be registered; nullopt for a shell it does not know. A word's values are completed
// as file names when the value names a file (FILE, IMAGE, TEXT, PAGE..., TARGET), from its list
// when the option checks for one of a list (`ValueListName`), and not at all otherwise.
std::optional<std::string> CompletionScript(const CLI::App& app, std::string_view shell);

// The name of a check of one of `values`, which CompletionScript completes from: to give to a
// CLI::Validator that checks for one of them.
std::string ValueListName(const std::vector<std::string>& values);

}  // namespace docshow::hosts
