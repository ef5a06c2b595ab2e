/*
 * Turns the registered CLI11 commands and options into a completion script for bash, zsh or fish.
 * CompletionScript has CommandsOf flatten the app into a list of Command records, then hands that
 * list to the writer for the shell asked for. ValuesOf decides what an option's value or a
 * positional argument completes to; BashValues and ZshValues put that decision into shell code,
 * while FishScript does it inline. Nothing is kept between calls.
 */
#include "hosts/cli/completion.h"

#include <sstream>

#include "hosts/usage/usage.h"

namespace docshow::hosts {
namespace {

// What a word on the command line is completed with.
struct Values {
  bool files = false;               // file names
  std::vector<std::string> choice;  // else these, when there are any
};

// An option of a command as completion needs it.
struct Word {
  std::vector<std::string> names;  // "--title", "-o"; empty for the positional argument
  bool takes_value = false;
  Values values;
  std::string help;  // Summary of the description
};

struct Command {
  std::string name;
  std::string help;
  std::vector<Word> words;
  Values positional;  // what the command's own argument is
};

// What a shell shows beside a command or an option: its description up to the first full stop,
// semicolon or colon, without what stands in parentheses ("Run a document image (or a text made
// into one) with scripted keys; print the screen" is "Run a document image with scripted keys").
std::string Summary(const std::string& description) {
  std::string summary;
  int depth = 0;
  for (size_t at = 0; at < description.size(); ++at) {
    const char c = description[at];
    if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      // A full stop ends the summary only before a space or at the end of the text, so "Write
      // a.txt. Then stop" gives "Write a.txt" and the dot inside the name stays.
      const bool ends = c == ';' || c == ':' || c == '\n' ||
                        (c == '.' && (at + 1 == description.size() || description[at + 1] == ' '));
      if (ends) {
        break;
      }
      // Skips a space at the start or after another space. When "(x)" is dropped from "image (x)
      // with", the spaces on both sides of it would otherwise both stay.
      if (c != ' ' || (!summary.empty() && summary.back() != ' ')) {
        summary += c;
      }
    }
  }
  while (!summary.empty() && summary.back() == ' ') {
    summary.pop_back();
  }
  return summary;
}

// Fills at most one half of Values: a list check wins and returns before the type name is looked
// at; without one the type name decides about files. With neither, the value gets no candidates.
Values ValuesOf(CLI::Option& option) {
  Values values;
  // The index runs until get_validator throws OptionNotFound, which is how the end of the option's
  // checks is found.
  for (int k = 0;; ++k) {
    const CLI::Validator* check = nullptr;
    try {
      check = option.get_validator(k);
    } catch (const CLI::OptionNotFound&) {
      break;
    }
    const std::string& name = check->get_name();
    if (name.starts_with(kOneOfCheck)) {
      // The rest of the check's name is the list itself, split at white space, so a choice must be
      // a single word.
      std::istringstream list(name.substr(kOneOfCheck.size()));
      for (std::string value; list >> value;) {
        values.choice.push_back(value);
      }
      return values;
    }
  }
  const std::string type =
      option.get_type_name().empty() ? option.get_name() : option.get_type_name();
  for (const char* file_word : {"FILE", "IMAGE", "TEXT", "PAGE", "TARGET"}) {
    values.files = values.files || type.find(file_word) != std::string::npos;
  }
  return values;
}

std::vector<Command> CommandsOf(CLI::App& app) {
  std::vector<Command> commands;
  // The empty filter asks for every registered subcommand; without an argument CLI11 would return
  // only those parsed from the command line.
  for (CLI::App* sub : app.get_subcommands({})) {
    Command command{sub->get_name(), Summary(sub->get_description()), {}, {}};
    for (CLI::Option* option : sub->get_options()) {
      if (option->get_positional()) {
        // There is room for one positional argument: with several, the values of the last one
        // stay.
        command.positional = ValuesOf(*option);
        continue;
      }
      Word word;
      for (const std::string& name : option->get_lnames()) {
        word.names.push_back("--" + name);
      }
      for (const std::string& name : option->get_snames()) {
        word.names.push_back("-" + name);
      }
      word.takes_value = option->get_expected_max() > 0;  // 0 for a flag
      if (word.takes_value) {
        word.values = ValuesOf(*option);
      }
      word.help = Summary(option->get_description());
      command.words.push_back(std::move(word));
    }
    commands.push_back(std::move(command));
  }
  return commands;
}

std::string Joined(const std::vector<std::string>& words, const char* between = " ") {
  std::string joined;
  for (const std::string& word : words) {
    joined += (joined.empty() ? "" : between) + word;
  }
  return joined;
}

// `text` in single quotes for a POSIX shell or fish.
std::string Quoted(const std::string& text, const char* quote_inside = "'\\''") {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string(quote_inside) : std::string(1, c);
  }
  return quoted + "'";
}

// The words of `app` itself and its commands' names, for the first word.
std::vector<std::string> FirstWords(const std::vector<Command>& commands) {
  std::vector<std::string> words;
  for (const Command& command : commands) {
    words.push_back(command.name);
  }
  words.insert(words.end(), {"--help", "--version"});
  return words;
}

std::string BashValues(const Values& values) {
  if (values.files) {
    return "COMPREPLY=($(compgen -f -- \"$cur\"))";
  }
  if (!values.choice.empty()) {
    return "COMPREPLY=($(compgen -W " + Quoted(Joined(values.choice)) + " -- \"$cur\"))";
  }
  return "COMPREPLY=()";
}

std::string BashScript(const std::vector<Command>& commands) {
  std::ostringstream out;
  out << "# bash completion for docshow (made by: docshow completion bash)\n"
         "_docshow() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  if ((COMP_CWORD == 1)); then\n"
         "    COMPREPLY=($(compgen -W "
      << Quoted(Joined(FirstWords(commands)))
      << " -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case \"${COMP_WORDS[1]} $prev\" in\n";
  // Arms for the value after an option, matched on the command and the previous word together, as
  // in "shot -o". Each arm returns, so the second case below cannot overwrite its answer. Flags
  // get no arm, since no value follows them.
  for (const Command& command : commands) {
    for (const Word& word : command.words) {
      if (!word.takes_value) {
        continue;
      }
      std::vector<std::string> patterns;
      for (const std::string& name : word.names) {
        patterns.push_back("\"" + command.name + " " + name + "\"");
      }
      out << "    " << Joined(patterns, "|") << ") " << BashValues(word.values) << "; return ;;\n";
    }
  }
  out << "  esac\n"
         "  case ${COMP_WORDS[1]} in\n";
  for (const Command& command : commands) {
    std::vector<std::string> names;
    for (const Word& word : command.words) {
      names.insert(names.end(), word.names.begin(), word.names.end());
    }
    Values positional = command.positional;
    if (command.name == "help") {
      // FirstWords puts --help and --version after the command names, so cutting the list to
      // commands.size() leaves just the names: with 10 commands, 12 words become 10.
      positional.choice = FirstWords(commands);
      positional.choice.resize(commands.size());
      positional.choice.insert(positional.choice.end(), {"codes", "keys"});
    }
    out << "    " << command.name << ")\n"
        << "      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W " << Quoted(Joined(names))
        << " -- \"$cur\")); else " << BashValues(positional) << "; fi ;;\n";
  }
  out << "  esac\n"
         "}\n"
         "complete -o filenames -F _docshow docshow\n";
  return out.str();
}

std::string ZshValues(const Values& values) {
  if (values.files) {
    return "_files";
  }
  if (!values.choice.empty()) {
    return "(" + Joined(values.choice) + ")";
  }
  // For _arguments a single space means that a value is needed but nothing can be offered for it.
  return " ";
}

// A description inside the brackets of an option zsh's _arguments is given.
std::string ZshHelp(const std::string& help) {
  std::string out;
  for (const char c : help) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out;
}

std::string ZshScript(const std::vector<Command>& commands) {
  std::ostringstream out;
  out << "#compdef docshow\n"
         "# zsh completion for docshow (made by: docshow completion zsh)\n"
         "_docshow() {\n"
         "  local -a commands\n"
         "  commands=(\n";
  for (const Command& command : commands) {
    // _describe splits each entry at the colon into name and text. Summary stops at a colon, so
    // the help adds no second one.
    out << "    " << Quoted(command.name + ":" + command.help) << "\n";
  }
  // Word 2 is the command, as zsh counts from 1. It is saved before the shift, which, with CURRENT
  // lowered to match, makes _arguments count the command's own argument as its first.
  out << "  )\n"
         "  if ((CURRENT == 2)); then\n"
         "    _describe command commands\n"
         "    return\n"
         "  fi\n"
         "  local command=$words[2]\n"
         "  shift words\n"
         "  ((CURRENT--))\n"
         "  case $command in\n";
  for (const Command& command : commands) {
    out << "    " << command.name << ")\n      _arguments";
    for (const Word& word : command.words) {
      const std::string names =
          word.names.size() == 1 ? word.names.front() : "{" + Joined(word.names, ",") + "}";
      const std::string definition =
          "[" + ZshHelp(word.help) + "]" +
          (word.takes_value ? ":" + std::string("value") + ":" + ZshValues(word.values) : "");
      // With two names the result looks like '(--title -t)'{--title,-t}'[help]:value:_files'. The
      // braces stay outside the quotes so that zsh expands them to one spec for each name, and the
      // list in parentheses stops the other name from being offered once one is given.
      out << " \\\n        " << (word.names.size() > 1 ? "'(" + Joined(word.names) + ")'" : "")
          << names << Quoted(definition);
    }
    Values positional = command.positional;
    if (command.name == "help") {
      positional.choice = FirstWords(commands);
      positional.choice.resize(commands.size());
      positional.choice.insert(positional.choice.end(), {"codes", "keys"});
    }
    if (positional.files || !positional.choice.empty()) {
      out << " \\\n        " << Quoted("1:argument:" + ZshValues(positional));
    }
    out << " ;;\n";
  }
  out << "  esac\n"
         "}\n"
         "# Autoloaded from fpath the file is the function; sourced it registers it.\n"
         "if [[ $funcstack[1] == _docshow ]]; then _docshow \"$@\"; else compdef _docshow docshow; "
         "fi\n";
  return out.str();
}

std::string FishScript(const std::vector<Command>& commands) {
  std::ostringstream out;
  const auto quoted = [](const std::string& text) { return Quoted(text, "\\'"); };
  // The -f switches file names off for docshow as a whole; the rules below that need them switch
  // them on again with -F.
  out << "# fish completion for docshow (made by: docshow completion fish)\n"
         "complete -c docshow -f\n";
  for (const Command& command : commands) {
    out << "complete -c docshow -n __fish_use_subcommand -a " << command.name << " -d "
        << quoted(command.help) << "\n";
  }
  for (const Command& command : commands) {
    const std::string when = " -n " + quoted("__fish_seen_subcommand_from " + command.name);
    for (const Word& word : command.words) {
      out << "complete -c docshow" << when;
      for (const std::string& name : word.names) {
        // fish wants the names without dashes: "--title" becomes -l title and "-o" becomes -s o.
        out << (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1));
      }
      if (word.takes_value) {
        // Both forms demand a value: -r -F offers files for it, -x offers only what -a lists.
        out << (word.values.files ? " -r -F" : " -x");
        if (!word.values.choice.empty()) {
          out << " -a " << quoted(Joined(word.values.choice));
        }
      }
      out << " -d " << quoted(word.help) << "\n";
    }
    Values positional = command.positional;
    if (command.name == "help") {
      positional.choice = FirstWords(commands);
      positional.choice.resize(commands.size());
      positional.choice.insert(positional.choice.end(), {"codes", "keys"});
    }
    if (positional.files) {
      out << "complete -c docshow" << when << " -F\n";
    } else if (!positional.choice.empty()) {
      out << "complete -c docshow" << when << " -a " << quoted(Joined(positional.choice)) << "\n";
    }
  }
  return out.str();
}

}  // namespace

// The SHELL check of docshow completion is built from this list, so it must match the branches in
// CompletionScript: a name added only here would pass the check and print nothing.
std::vector<std::string> CompletionShells() { return {"bash", "zsh", "fish"}; }

std::optional<std::string> CompletionScript(CLI::App& app, std::string_view shell) {
  const std::vector<Command> commands = CommandsOf(app);
  if (shell == "bash") {
    return BashScript(commands);
  }
  if (shell == "zsh") {
    return ZshScript(commands);
  }
  if (shell == "fish") {
    return FishScript(commands);
  }
  return std::nullopt;
}

}  // namespace docshow::hosts
