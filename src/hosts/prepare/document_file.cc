/*
 * Gives the commands that show a document one way to get its image. The first bytes of the file
 * decide the path: a program is checked and used as it is, anything else is made into an image in
 * memory.
 */
#include "hosts/prepare/document_file.h"

#include <CLI/CLI.hpp>

#include "hosts/files/file_io.h"
#include "hosts/run/run_arguments.h"
#include "image/check.h"

namespace docshow::prepare {

void AddDocumentFile(CLI::App& command, TextOptions& options) {
  command
      .add_option("FILE", options.text_path,
                  "A document image, or a text made into one in memory (with make's options)")
      ->required()
      ->type_name("IMAGE|TEXT");
  AddTextOptions(command, options);
}

Result<std::vector<uint8_t>> DocumentImageOfFile(const TextOptions& options,
                                                 const CLI::App& command, hosts::FileKinds kinds) {
  Result<std::vector<uint8_t>> file =
      hosts::ReadWholeFile(options.text_path, hosts::kMaxTextFileBytes, kinds);
  if (!file) {
    return file.error();
  }
  if (image::HasProgramSignature(*file)) {
    // Comes before the image is checked, so a wrong command line is reported first, by a throw and
    // not by the returned Error.
    RefuseTextOptionsForImage(command, options.text_path);
    return hosts::CheckedDocumentImage(command.get_name(), options.text_path, std::move(*file));
  }
  MadeDocument made;
  if (const std::optional<MakeFailure> failure =
          MakeDocumentImage(options, std::move(*file), made)) {
    const Error& error = failure->error;
    // Only the message for a document that does not fit gets the path put in front; the others go
    // out unchanged.
    return Error{error.DoesNotFit()
                     ? "cannot make a document of " + options.text_path + ": " + error.message
                     : error.message};
  }
  return std::move(made.image);
}

}  // namespace docshow::prepare
