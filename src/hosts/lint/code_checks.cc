// The codes one by one: what the viewer makes of each, where that is not what it seems to be.
#include <optional>
#include <string>
#include <string_view>

#include "hosts/codes/command_letters.h"
#include "hosts/codes/command_lines.h"
#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"
#include "image/cp437.h"
#include "platform/machine_options.h"
#include "screen/screen.h"

namespace docshow::lint {
namespace {

using codes::CodeKind;
using codes::CommandLetter;
using codes::DocumentCode;
using codes::kLineEnd;

// Messages are UTF-8 while the document's codes are PC bytes, so a byte must pass through here
// before it is put into a message.
std::string Glyph(uint8_t byte) { return image::Cp437ToUtf8({&byte, 1}); }

// Goes through the document's codes once, in order, and carries two open questions along: whether
// text is hidden and whether the keyboard is locked. The marks are not cleared at the start of
// Run, so an object serves for one run. It holds references only: the document and the list of
// findings must outlive it.
class CodeChecker {
 public:
  CodeChecker(const Document& document, std::vector<Finding>& findings)
      : document_(document), findings_(findings) {}

  void Run() {
    for (const codes::ScannedLine& line : document_.lines) {
      for (const DocumentCode& code : line.codes) {
        Check(code);
      }
    }
    CheckCommandLines();
    // Only after the last code is it known that no '~/N' followed. The mark is still set then, and
    // the warning goes to the place where the hiding began, not to the end of the document.
    if (hidden_from_) {
      Warn(*hidden_from_, warning::kHiddenToEnd,
           "'~/O' hides the text that follows and no '~/N' comes after it: the rest of the "
           "document is hidden (until the reader presses a key)");
    }
    if (locked_from_) {
      Warn(*locked_from_, warning::kLockedToEnd,
           "'~/P' locks the keyboard to F1-F10 and Esc and no '~/R' comes after it: the keyboard "
           "stays locked for the rest of the document");
    }
  }

 private:
  void Warn(const DocumentCode& code, std::string_view id, std::string message,
            std::string hint = {}) {
    findings_.push_back(WarningAt(document_, code, id, std::move(message), std::move(hint)));
  }
  std::string Text(const DocumentCode& code) const {
    return document_.Quote(code.line, code.column, code.length);
  }

  // Kinds of code that are not named here draw no warning.
  void Check(const DocumentCode& code) {
    switch (code.kind) {
      case CodeKind::kBrokenColour: {
        // Starts one past the tilde and takes the two characters that stand where hex digits
        // belong: for ~G1 the message shows G1.
        const std::string shown = document_.Quote(code.line, code.column + 1, 2);
        Warn(code, warning::kColourCode,
             "'~" + shown +
                 "' is no colour code (a colour takes two hex digits): the tilde is "
                 "dropped and '" +
                 shown + "' shows as text",
             "write '~~' for a tilde");
        return;
      }
      case CodeKind::kPlainTilde:
        // kLineEnd means that no character follows the tilde, so there is no glyph to show and the
        // message has its own wording.
        if (code.key == kLineEnd) {
          Warn(code, warning::kStrayTilde,
               "a tilde at the end of a line starts no code: it shows as itself",
               "write '~~' for a tilde");
        } else {
          Warn(code, warning::kStrayTilde,
               "'~" + Glyph(code.key) + "' starts no code: the tilde shows as itself",
               "write '~~' for a tilde");
        }
        return;
      case CodeKind::kCommand:
        CheckCommand(code);
        return;
      default:
        return;
    }
  }

  // A letter that names no command ends the check early. For a known one the argument is checked
  // first, then the effect on the hidden and locked marks, so a command with a faulty argument
  // still gets both.
  void CheckCommand(const DocumentCode& code) {
    const std::optional<CommandLetter> command = codes::FindCommandLetter(code.key);
    if (!command) {
      if (code.key == kLineEnd) {
        Warn(code, warning::kUnknownCommand,
             "'~/' at the end of a line names no command: the viewer drops it");
        return;
      }
      std::string message = "'~/" + Glyph(code.key) + "' names no command: the viewer drops the '" +
                            Glyph(code.key) + "'";
      std::string hint;
      // Small letters lie 20h above their capitals: q is 71h and Q is 51h. The hint is given only
      // if the capital is a command, so a letter without one gets the plain message.
      if (code.key >= 'a' && code.key <= 'z' && codes::FindCommandLetter(code.key - 0x20)) {
        hint =
            "commands are capitals: write '~/" + Glyph(static_cast<uint8_t>(code.key - 0x20)) + "'";
      }
      Warn(code, warning::kUnknownCommand, message, hint);
      return;
    }
    if (command->braced) {
      CheckArgument(code, *command);
    }
    switch (code.key) {
      case 'O':
        // A second '~/O' while text is already hidden must not move the mark, or the warning would
        // point past the start of the hidden text. One '~/N' clears it however many came before,
        // and does nothing if none did. '~/P' and '~/R' work the same way.
        if (!hidden_from_) {
          hidden_from_ = code;
        }
        break;
      case 'N':
        hidden_from_.reset();
        break;
      case 'P':
        if (!locked_from_) {
          locked_from_ = code;
        }
        break;
      case 'R':
        locked_from_.reset();
        break;
      case 'Q':
        // Only the first kTextRows lines count as the first page; a '~/Q' further down is not
        // reported.
        if (code.line < screen::kTextRows && document_.Reads(code)) {
          Warn(code, warning::kQuitFirstPage,
               "'~/Q' is on the first page: the document ends as soon as it is shown");
        }
        break;
      default:
        break;
    }
  }

  // Without a '{' there is nothing to measure, so that case returns at once. The other two are
  // independent: an argument that runs to the end of its line for want of a '}' may also be too
  // long, and then gets both warnings.
  void CheckArgument(const DocumentCode& code, const CommandLetter& command) {
    const std::string name = "'~/" + Glyph(code.key) + "'";
    if (!code.argument) {
      // X stands apart because a missing brace does more there than blank the argument.
      if (code.key == 'X') {
        Warn(code, warning::kMissingBrace,
             name +
                 " has no '{' after the letter: no command runs, and the view goes to "
                 "the top");
      } else {
        Warn(code, warning::kMissingBrace,
             name + " has no '{' after the letter: the " + std::string(command.argument) +
                 " becomes blank and the byte after the letter is dropped");
      }
      return;
    }
    const codes::BracedArgument& argument = *code.argument;
    if (!argument.closed) {
      Warn(code, warning::kUnclosedArgument,
           name + " has no '}' on its line: its " + std::string(command.argument) +
               " runs to the end of the line");
    }
    const size_t length = argument.bytes.size();
    // An argument of exactly the limit is accepted.
    if (length > command.limit) {
      Warn(code, warning::kLongArgument,
           "the " + std::string(command.argument) + " of " + name + " is " +
               std::to_string(length) + " characters, the viewer takes " +
               std::to_string(command.limit) + ": " + std::string(command.beyond));
    }
  }

  // Each command drawing can reach, from the line's start or from inside it.
  void CheckCommandLines() {
    // Searches the text itself and not the scanned codes, since a command may exist only for
    // drawing that starts inside its line, where reading from the line's start finds none.
    for (const codes::CommandLine& command : codes::FindCommandLines(document_.text)) {
      const codes::SourcePosition at = document_.At(command.line, command.column);
      const std::string_view command_text(reinterpret_cast<const char*>(command.text.data()),
                                          command.text.size());
      const std::string shown = codes::PrintableCommand(command_text);
      if (command.too_long) {
        continue;  // said with the argument's length
      }
      std::string message = "'~/X' runs the command '" + shown + "' on the reader's machine ";
      message += command.mid_line_only
                     ? "when drawing of its line starts mid-line (after a sideways move or a "
                       "label jump); read from the line's start it is no command"
                     : "when its line is shown";
      // A command that docshow refuses gets a new message in place of the one built above, so the
      // remark about drawing mid-line goes too. The severity and the warning's id stay the same.
      if (const std::optional<std::string_view> reason = platform::NeverRunReason(command_text)) {
        message = "'~/X' holds the command '" + shown + "': docshow does not run it, since " +
                  std::string(*reason);
      }
      // Built by hand because Warn needs a DocumentCode, and a command line has only a position.
      findings_.push_back(
          {Severity::kWarning, at, std::move(message), std::string(warning::kCommand)});
    }
  }

  const Document& document_;
  std::vector<Finding>& findings_;
  std::optional<DocumentCode> hidden_from_;  // the first "~/O" since the last "~/N"
  std::optional<DocumentCode> locked_from_;  // the first "~/P" since the last "~/R"
};

}  // namespace

// Adds to the findings already in the list and removes none. Each call makes a new checker, so no
// hidden or locked mark carries over from one document to the next.
void CheckCodes(const Document& document, std::vector<Finding>& findings) {
  CodeChecker(document, findings).Run();
}

}  // namespace docshow::lint
