// docshow view: shows a document image, or a text made into one in memory, on the terminal.
#include "hosts/terminal/view_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/viewer.h"
#include "hosts/files/file_io.h"
#include "hosts/prepare/document_file.h"
#include "hosts/run/run_arguments.h"
#include "hosts/terminal/terminal_view.h"
#include "hosts/terminal/watch_view.h"

namespace docshow::hosts {
namespace {

// What the command line gives: AddViewCommand binds the options to these fields, and RunView reads
// them once parsing has filled them.
struct ViewArguments {
  prepare::TextOptions text;  // text_path names the file, an image or a text
  bool mono = false;
  bool watch = false;
  MachineArguments machine;
};

// The keys of the viewer and of its prompts, and what the terminal adds.
constexpr const char* kViewFooter =
    "Keys:\n"
    "  Up, Down      one line          PgUp, PgDn   one screen\n"
    "  Home, End     the top, the last page\n"
    "  Left, Right   20 columns sideways\n"
    "  F1-F10        the next label 1-9, 0\n"
    "  F             find a string (any case)   C   find it again\n"
    "  N             go to a line number\n"
    "  Ctrl-S, U     scroll down, up by itself: Space pauses, Ins faster, Del slower,\n"
    "                any other key stops\n"
    "  T             write the text to a file, or to LPT1 or LPT2\n"
    "  S             switch between BIOS and direct video output\n"
    "  Esc           quit              Ctrl-C       is C, as on the PC\n"
    "  Ctrl-L        draw the terminal afresh   Ctrl-Z   suspend (fg resumes)\n"
    "\n"
    "In a prompt (Find, line number, file name): Enter takes the entry, Esc abandons it and "
    "empties the field; a prompt opens on its last entry, with the cursor at the start and "
    "typing over it. Left and Right move (Right past the end adds a space), Backspace and Del "
    "delete, Ins switches between typing over and inserting, Home and End erase the whole "
    "entry. Only ASCII characters are taken.\n"
    "\n"
    "The terminal must place the cursor (not TERM=dumb) and have 80x24 cells or more: a larger "
    "one shows the screen in its middle; "
    "one of exactly 24 rows shows the title bar's text as the window title instead. With --watch "
    "the screen stands at the top, the rows below it list what docshow lint finds in the file "
    "(one finding a row, errors and warnings before notes, as many as fit, then how many more), "
    "and while there are findings the "
    "window title says how many after the title bar's text. The PC's "
    "exact colours need a terminal with direct colour (COLORTERM=truecolor); else its 16 or 8 "
    "colours, or none, are used. A terminal whose locale is not UTF-8 gets its own characters, "
    "line drawing for the box lines and ASCII for the rest.\n"
    "\n"
    "LPT1 and LPT2 go to the host's printer (lp) unless DOCSHOW_LPT1, DOCSHOW_LPT2, --lpt1 or "
    "--lpt2 name a target: a file, a device or |COMMAND (set but empty: no printer).\n"
    "\n"
    "A file that starts with MZ is shown as a document image; any other as a text. With --watch "
    "the file is looked at five times a second.\n"
    "\n"
    "A document's command (~/X) runs only with your consent: the command line is shown and only "
    "y or yes and Enter runs it, Ctrl-C leaves docshow (--allow-commands: without asking; "
    "--no-commands: refused without asking). "
    "A refused command goes as when no command interpreter can be loaded. A signal that ends "
    "docshow while a command runs ends the command's whole process group too. T writes only "
    "beneath the current folder: a symbolic link that leads out of it is refused, names are "
    "cleaned as DOS cleans them, and the file being shown is never written.";

// Prints the message and returns the exit code for a failure, so that a caller can report and
// leave in one statement.
int Fail(const std::string& message) {
  std::cerr << "docshow view: " << message << "\n";
  return 1;
}

// Turns the arguments into ViewOptions and runs the viewer, either once on an image made
// beforehand or under the watching view, which gets functions to make and lint the file again.
// Returns the viewer's own exit code, or 1 after printing an error.
int RunView(const ViewArguments& args, const CLI::App& command, const prepare::TextLinter& lint) {
  ViewOptions options;
  options.monochrome = args.mono;
  // When the command line sets no policy, the user is asked before each command.
  options.commands = args.machine.commands.value_or(platform::CommandPolicy::kAsk);
  options.printers = args.machine.Printers();
  // T never writes the file being shown, an image or the text it was made from.
  options.image_file = args.text.text_path;
  // Result needs a value from the start; both branches below replace this one before it is read.
  Result<int> exit_code = Error{""};
  if (args.watch) {
    // The functions hold references to the arguments and the linter, so `watched` may be used only
    // while this call runs. WatchOnTerminal gets it and returns within that time.
    const WatchedFile watched{
        .path = args.text.text_path,
        .make =
            [&] {
              // The file is read afresh on each call, so an edit shows up in the next image. The
              // options come from the same command line each time.
              return prepare::DocumentImageOfFile(args.text, command, FileKinds::kRegularOnly);
            },
        .lint =
            [&] {
              // Linting reads the file for itself, apart from the making of the image, so the two
              // can see different contents when the file changes in between.
              const Result<std::vector<uint8_t>> file =
                  ReadWholeFile(args.text.text_path, kMaxTextFileBytes, FileKinds::kRegularOnly);
              // A file that cannot be read gives no findings instead of an error: the same trouble
              // already shows when the image is made.
              return file ? lint(args.text, *file) : prepare::TextFindings{};
            },
    };
    exit_code = WatchOnTerminal(watched, options, core::RunViewer);
  } else {
    // The image is made before the terminal is taken, so a file that cannot be made into one is
    // reported on a screen that was never switched.
    const Result<std::vector<uint8_t>> image =
        prepare::DocumentImageOfFile(args.text, command, FileKinds::kAny);
    if (!image) {
      return Fail(image.error().message);
    }
    // The viewer gets a view of these bytes, not a copy; `image` stays alive until the call
    // returns.
    exit_code = ViewOnTerminal(*image, options, core::RunViewer);
  }
  // Both ways of viewing have given the terminal back by now, so the message lands on the ordinary
  // screen.
  if (!exit_code) {
    return Fail(exit_code.error().message);
  }
  return *exit_code;
}

}  // namespace

// Only registers the subcommand; the work happens in the callback, which CLI11 runs when the
// command line names view. `exit_code` is held by reference and must outlive the parsing; it is
// left alone when another subcommand is chosen.
void AddViewCommand(CLI::App& app, int& exit_code, prepare::TextLinter lint) {
  // The options write into this object after this function has returned. The callback's copy of
  // the pointer keeps it alive until then; a local object would be gone.
  auto args = std::make_shared<ViewArguments>();
  CLI::App* view = app.add_subcommand(
      "view",
      "Show a document image, or a text file as docshow make would make it, in the terminal");
  prepare::AddDocumentFile(*view, args->text);
  view->add_flag("--mono", args->mono, "Show it on a monochrome display (video mode 7)");
  view->add_flag("--watch", args->watch,
                 "Make and show the file again whenever it changes, from its top (so that its "
                 "title, help line and colours hold) to the same line and column; while it cannot "
                 "be made, show why");
  AddMachineOptions(*view, args->machine);
  view->footer(kViewFooter);
  // `view` can be captured as a plain pointer because `app` owns the subcommand. The linter is
  // moved into the callback, which then owns it for as long as the subcommand exists.
  view->callback([args, view, lint = std::move(lint), &exit_code] {
    exit_code = RunView(*args, *view, lint);
  });
}

}  // namespace docshow::hosts
