// The make, check and extract commands of docshow.
#include "hosts/prepare/image_commands.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/command_lines.h"
#include "hosts/files/file_io.h"
#include "hosts/prepare/ansi_text.h"
#include "hosts/prepare/banner.h"
#include "hosts/prepare/document_maker.h"
#include "hosts/prepare/extracted_text.h"
#include "hosts/prepare/make_report.h"
#include "image/check.h"
#include "image/cp437.h"
#include "image/extract.h"
#include "image/format.h"
#include "image/layout.h"
#include "platform/machine_options.h"

namespace docshow::hosts {
namespace {

// Reports a failed command the one way every command does: one line on stderr, in the name of
// the command, exit code 1.
int Fail(const std::string& message, const char* command = "make") {
  // Each caller returns this result as its exit code, so a failure is reported and the command
  // ended in one statement. The default name suits RunMake; RunCheck and RunExtract must pass
  // their own, or the line on stderr would blame make.
  std::fprintf(stderr, "docshow %s: %s\n", command, message.c_str());
  return 1;
}

// A text given where an image is wanted: what to run instead.
std::string TextNotImage(const std::string& path, const std::string& instead) {
  return path + " is a text, not a document image: " + instead;
}

// A DOS program given where a text is wanted: a document image (of any build of docshow) gets
// the command that gives its text back, another program the reason it is no image either.
std::string ProgramNotText(const std::string& path, std::span<const uint8_t> file) {
  // Both outcomes are a refusal, and the layout check merely picks the wording: a program whose
  // layout fails gets the reason, one that passes is pointed to extract. The caller has already
  // found the program signature in these bytes.
  if (const Result<image::ImageInfo> layout = image::CheckImageLayout(file); !layout) {
    return path + " is a DOS program, not a text, and not a document image to take a text from: " +
           layout.error().message;
  }
  return path + " is a document image (made already), not a text: docshow extract " + path +
         " -o TEXT gives its text";
}

// Filled while the command line is parsed and read by RunMake afterwards. The path of the source
// is in text.text_path, next to the options that shape the image.
struct MakeOptions {
  prepare::TextOptions text;
  std::string image_path;
  bool strict = false;
};

// Nothing is written before the last step, so each earlier return leaves the output path as it
// was. `report` may be null: the errors are then not listed one by one, no warnings are looked
// for, and --strict has no effect.
int RunMake(const MakeOptions& options, prepare::MakeReport* report) {
  // The file is read once, and the same bytes serve the signature test, the image and the report.
  // A second read would find nothing left in a pipe, and could see other contents if the file
  // changed in between.
  Result<std::vector<uint8_t>> file = ReadWholeFile(options.text.text_path, kMaxTextFileBytes);
  if (!file) {
    return Fail(file.error().message);
  }
  // The same test as view and lint make to tell an image from a text.
  if (image::HasProgramSignature(*file)) {
    return Fail(ProgramNotText(options.text.text_path, *file));
  }
  // Ends the command with a count instead of a message, for findings the report has gone through
  // itself. The noun gets its plural here: 1 and "error" give "1 error", 3 give "3 errors".
  const auto not_writing = [&](size_t count, const char* what) {
    return Fail("not writing " + options.image_path + ": " + std::to_string(count) + " " + what +
                (count == 1 ? "" : "s"));
  };
  prepare::MadeDocument made;
  // MakeDocumentImage takes its bytes by value and `*file` is passed without a move, so it works
  // on a copy. The report still needs the original below, both after a failure and after a
  // success.
  if (const std::optional<prepare::MakeFailure> failure =
          prepare::MakeDocumentImage(options.text, *file, made)) {
    // Every error of the text, as lint names them, rather than the first one alone.
    if (const size_t errors = report ? report->ReportErrors(options.text, *file).errors : 0) {
      return not_writing(errors, "error");
    }
    // Reached when there is no report or when it counts no errors, so that the command still says
    // why it failed. A text that does not fit is described without the name of the image, which is
    // therefore put in front; other messages are printed as they come.
    const Error& error = failure->error;
    return Fail(error.DoesNotFit() ? "cannot make " + options.image_path + ": " + error.message
                                   : error.message);
  }
  // notice_path is empty when the default notice is used, so the second entry may hold an empty
  // path.
  const NamedInput inputs[] = {{options.text.text_path, "the text file"},
                               {options.text.notice_path, "the notice file"}};
  // Tested before the findings are reported, so a wrong -o ends the command without a list of
  // warnings in front of its message.
  if (const Status fresh = RefuseOverwritingInputs(options.image_path, inputs); !fresh) {
    return Fail(fresh.error().message);
  }
  if (report) {
    // The image is still made: a warning is about what the document does, not whether it can.
    const prepare::MakeReport::Counts found = report->ReportFindings(options.text, *file, made);
    // An image that could be built is still held back when the report counts errors in its text.
    if (found.errors > 0) {
      return not_writing(found.errors, "error");
    }
    // Errors are dealt with first, so a text with both is refused for its errors. Without --strict
    // the warnings do not stop the write below.
    if (options.strict && found.warnings > 0) {
      return Fail("not writing " + options.image_path + ": " + std::to_string(found.warnings) +
                  (found.warnings == 1 ? " warning" : " warnings") + " with --strict");
    }
  }
  if (Status written = WriteOutputFile(options.image_path, made.image); !written) {
    return Fail(written.error().message);
  }
  return 0;
}

// The host commands the document runs, so that a reader can look before viewing it: every one
// that drawing can reach, shown as the question before it runs shows it.
void PrintCommandLines(std::span<const uint8_t> file) {
  const Result<std::vector<uint8_t>> text = image::ExtractText(file);
  if (!text) {
    return;  // cannot happen for a checked image
  }
  // The search runs on the text taken back out of the image, so the list tells what this image
  // holds, whatever source it was made from.
  const std::vector<codes::CommandLine> commands = codes::FindCommandLines(*text);
  if (commands.empty()) {
    std::printf("  commands:   none\n");
    return;
  }
  std::printf("  commands:   %zu, run by ~/X when the line that holds it is shown\n",
              commands.size());
  for (const codes::CommandLine& command : commands) {
    // A view, not a copy: it stays valid through the loop body because `commands` lives until the
    // function returns.
    const std::string_view command_text(reinterpret_cast<const char*>(command.text.data()),
                                        command.text.size());
    // Two forms of the command are in use: `shown` is for the terminal and collects the remarks,
    // while NeverRunReason below is given the unchanged characters.
    std::string shown = codes::PrintableCommand(command_text);
    if (command.mid_line_only) {
      shown += "  (only when drawing starts mid-line: after a sideways move or a label jump)";
    }
    // The mid-line remark can stand together with one of these two, but a command gets at most one
    // "not run" remark: for one that is too long, NeverRunReason is not asked.
    if (command.too_long) {
      shown += "  (not run: too long)";
    } else if (const std::optional<std::string_view> reason =
                   platform::NeverRunReason(command_text)) {
      shown += "  (not run: " + std::string(*reason) + ")";
    }
    std::printf("    line %zu, column %zu: %s\n", command.line + 1, command.column + 1,
                shown.c_str());
  }
}

int RunCheck(const std::string& image_path) {
  Result<std::vector<uint8_t>> file = ReadWholeFile(image_path, kMaxImageFileBytes);
  if (!file) {
    return Fail(file.error().message, "check");
  }
  // Tested before the full check, so that a text given by mistake gets the commands that do take a
  // text instead of a complaint about a broken image.
  if (!image::HasProgramSignature(*file)) {
    return Fail(
        TextNotImage(image_path, "docshow lint " + image_path + " checks a text, docshow make " +
                                     image_path + " -o IMAGE makes an image of it"),
        "check");
  }
  Result<image::ImageInfo> info = image::CheckImage(*file);
  if (!info) {
    return Fail(image_path + ": " + info.error().message, "check");
  }
  // The title is held in PC characters, so it is turned into UTF-8 before it is printed. The cast
  // merely presents the same characters as the bytes Cp437ToUtf8 takes.
  const std::string title = image::Cp437ToUtf8(
      {reinterpret_cast<const uint8_t*>(info->title.data()), info->title.size()});
  // Each LineTable entry takes two bytes. A text of 1,000 bytes with 21 entries uses 1,000 + 42 =
  // 1,042 bytes.
  const uint32_t used = info->text_length + 2u * info->line_table_count;
  std::printf("%s: a sound document image\n", image_path.c_str());
  std::printf("  title:      %s\n", title.empty() ? "(none)" : title.c_str());
  std::printf("  file size:  %s bytes\n", image::Grouped(info->file_size).c_str());
  std::printf("  text:       %s bytes in %s %s\n", image::Grouped(info->text_length).c_str(),
              image::Grouped(info->line_count()).c_str(),
              info->line_count() == 1 ? "line" : "lines");
  std::printf("  LineTable:  %s entries at 0x%04X\n",
              image::Grouped(info->line_table_count).c_str(),
              static_cast<unsigned>(info->line_table_offset));
  // Room as docshow make counts it; an image made elsewhere may have used the stack's reserve too.
  const uint32_t limit = image::kMaxPreparedTextAndTable;
  // Both numbers are unsigned, so subtracting a larger `used` would wrap to a huge value; the
  // comparison gives 0 instead. With 1,042 bytes used of the 59,288 that make's help names, 58,246
  // are left.
  std::printf("  room left:  %s of %s bytes for text and LineTable\n",
              image::Grouped(used < limit ? limit - used : 0).c_str(),
              image::Grouped(limit).c_str());
  PrintCommandLines(*file);
  return 0;
}

// At most one of `raw` and `ansi` is set from the command line, where the two options exclude each
// other. With neither, the text is written as UTF-8.
struct ExtractOptions {
  std::string image_path;
  std::optional<std::string> text_path;  // none: standard output
  bool raw = false;
  bool ansi = false;
};

int RunExtract(const ExtractOptions& options) {
  Result<std::vector<uint8_t>> file = ReadWholeFile(options.image_path, kMaxImageFileBytes);
  if (!file) {
    return Fail(file.error().message, "extract");
  }
  if (!image::HasProgramSignature(*file)) {
    return Fail(TextNotImage(options.image_path, "it is the text itself (docshow make " +
                                                     options.image_path +
                                                     " -o IMAGE makes an image of it)"),
                "extract");
  }
  Result<std::vector<uint8_t>> text = image::ExtractText(*file);
  if (!text) {
    return Fail(options.image_path + ": " + text.error().message, "extract");
  }
  // Starts as the image's own bytes, which is already the result for --raw; the other two forms
  // replace it. If both flags were set in code, `ansi` would win, as it is tested first.
  std::vector<uint8_t> out = *text;
  if (options.ansi) {
    const std::string ansi = prepare::ToAnsiText(*text);
    out.assign(ansi.begin(), ansi.end());
  } else if (!options.raw) {
    const std::string utf8 = prepare::ToUtf8Text(*text);
    out.assign(utf8.begin(), utf8.end());
  }
  if (!options.text_path) {
    // An empty text writes nothing: fwrite is not given the null pointer of an empty vector.
    if ((!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) ||
        std::fflush(stdout) != 0) {
      // fwrite may leave bytes in the stream's buffer, so a full disk or a closed pipe can show up
      // only at the flush. Without testing both, the command could lose text and still return 0.
      return Fail("cannot write the text to standard output", "extract");
    }
    return 0;
  }
  // Needed just for a named output: extracting onto the image itself would replace the document
  // with its text.
  const NamedInput inputs[] = {{options.image_path, "the image"}};
  if (const Status fresh = RefuseOverwritingInputs(*options.text_path, inputs); !fresh) {
    return Fail(fresh.error().message, "extract");
  }
  if (Status written = WriteOutputFile(*options.text_path, out); !written) {
    return Fail(written.error().message, "extract");
  }
  return 0;
}

// How -o treats what is already there, in the help of make and extract.
constexpr const char* kOutputRules =
    "-o replaces a regular file all at once; a symbolic link is followed and the file it points "
    "to replaced (a link to nothing is refused); a device or FIFO is written into, never "
    "replaced (a FIFO nobody reads is refused); standard output (-o /dev/stdout) is written "
    "whatever it is; a folder, block device or socket is refused.";

void AddMake(CLI::App& app, int& exit_code, std::shared_ptr<prepare::MakeReport> report) {
  // The parser stores values into this object and the callback uses it after AddMake has returned.
  // The callback's copy of the shared pointer keeps it alive; a local variable would leave the
  // options with dangling references.
  auto options = std::make_shared<MakeOptions>();
  CLI::App* make = app.add_subcommand(
      "make", "Turn a text file into a document image: a DOS program that shows the text");
  make->add_option("TEXT", options->text.text_path,
                   "The text: UTF-8 or the PC character set (code page 437), LF, CR LF or CR "
                   "line ends; or ANSI art or Markdown (see --from)")
      ->required()
      ->type_name("FILE");
  make->add_option("-o,--output", options->image_path, "The document image to write (a .EXE)")
      ->required()
      ->type_name("IMAGE");
  // Must follow TEXT, whose path the check of --encoding reads: `art.ans --encoding latin1` is
  // refused while parsing because the name is known by then. AddTextOptions also puts each option
  // it adds into its own help group, so -o before it and --strict after it stay among the
  // command's own.
  prepare::AddTextOptions(*make, options->text);
  make->add_flag("--strict", options->strict,
                 "Write no image if docshow lint has a warning about the text (the warnings "
                 "are printed either way)");
  make->footer(
      std::string(
          "The text becomes PC characters with CR LF line ends: LF, CR LF and a lone CR each end "
          "a line, a missing last line end is added, a UTF-8 byte order mark and a trailing DOS "
          "end-of-file mark (Ctrl-Z) are dropped, UTF-8 characters become their PC glyphs (an "
          "error names the line and column of one without), bytes that are not UTF-8 are taken "
          "as PC characters (in a text that is not UTF-8 throughout, so is anything without a PC "
          "glyph), and tabs expand with every byte counting one column. Text and its line table "
          "may take 59,288 bytes: the segment's last 256 bytes are the stack DOS starts it with. "
          "A text or notice longer than 262,144 bytes is refused unread beyond that. The default "
          "title is TEXT's file name, a character without a PC glyph as '?', cut to 77 "
          "characters and '...' when longer than 80. ANSI art (.ans or --from ansi) is shown as "
          "DOS's "
          "ANSI driver shows it on an 80-column screen, each row one line whose colour codes give "
          "every cell its colours; the title of its SAUCE record is the default title, and art "
          "that its SAUCE record says is not 80 columns wide is refused. Markdown (.md, .markdown "
          "or --from markdown) is laid out at --width in the colours of --theme, opening with a "
          "contents menu whose F1-F10 go to its sections (its top-level headings, or the second "
          "level under a single title); its first heading is the default title, HTML is left out, "
          "and a Markdown file too long for the image is refused naming its last line that fits. "
          "The warnings of docshow "
          "lint (not its "
          "notes) are printed on standard error as FILE:LINE:COL: warning: MESSAGE. Nothing is "
          "written on an error; a file that starts with MZ, as a DOS program and so a document "
          "image does, is no text and is refused (docshow extract IMAGE -o TEXT gives an image's "
          "text back). ") +
      kOutputRules);
  if (report) {
    report->AddOptions(*make);
  }
  // Holds a share of the report, so that it lives as long as the callback, and gives RunMake a
  // plain pointer that may be null. `exit_code` is held by reference and must outlive the parse.
  make->callback([options, report, &exit_code] { exit_code = RunMake(*options, report.get()); });
}

void AddCheck(CLI::App& app, int& exit_code) {
  auto image_path = std::make_shared<std::string>();
  CLI::App* check = app.add_subcommand(
      "check",
      "Check that a file is a sound document image and show its title, sizes, lines and the "
      "commands it runs");
  check->add_option("IMAGE", *image_path, "The document image to check")
      ->required()
      ->type_name("FILE");
  check->footer(
      "It also lists the host commands the document can run (~/X{...}) with their line, column "
      "and command text as the question before one runs shows it, so that you can look before "
      "viewing it: every ~/X{ in the text, also one that runs only when drawing starts mid-line "
      "(after a sideways move or a label jump) and one docshow never runs. A broken image gets a "
      "message "
      "naming what is broken and exit status 1; an image longer than 65,536 bytes is refused "
      "unread beyond that.");
  check->callback([image_path, &exit_code] { exit_code = RunCheck(*image_path); });
}

void AddExtract(CLI::App& app, int& exit_code) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App* extract = app.add_subcommand("extract", "Write the document text of an image back out");
  extract->add_option("IMAGE", options->image_path, "The document image")
      ->required()
      ->type_name("FILE");
  // text_path stays without a value when -o is not given, and that is how RunExtract knows to
  // write to standard output.
  extract
      ->add_option("-o,--output", options->text_path,
                   "The text file to write (default: standard output)")
      ->type_name("TEXT");
  CLI::Option* raw = extract->add_flag(
      "--raw", options->raw,
      "Write the text as the image holds it (PC characters, CR LF line ends) instead of UTF-8 "
      "with LF line ends");
  extract
      ->add_flag("--ansi", options->ansi,
                 "Write the document as it shows: its characters in UTF-8 and its colours as ANSI "
                 "escape sequences, one line per document line, for cat, less -R and ANSI to "
                 "HTML converters")
      ->excludes(raw);
  extract->footer(std::string("An image longer than 65,536 bytes is refused unread beyond that. ") +
                  kOutputRules);
  extract->callback([options, &exit_code] { exit_code = RunExtract(*options); });
}

}  // namespace

// Registers the commands without running one. `exit_code` is set when the callback of the chosen
// command runs, so the caller gives it its starting value and keeps it alive until parsing is
// over. The report goes to make alone and may be null.
void AddImageCommands(CLI::App& app, int& exit_code, std::shared_ptr<prepare::MakeReport> report) {
  AddMake(app, exit_code, std::move(report));
  AddCheck(app, exit_code);
  AddExtract(app, exit_code);
}

}  // namespace docshow::hosts
