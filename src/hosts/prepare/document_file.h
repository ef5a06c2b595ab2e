// The FILE of the commands that show a document (view, play, shot, html): a document image, or a
// text that they make into one in memory, with make's options, as docshow make would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/files/file_io.h"
#include "hosts/prepare/document_maker.h"
#include "image/result.h"

namespace CLI {
class App;
}

namespace docshow::prepare {

// Adds FILE (stored into options.text_path) and make's options for a text to `command`;
// `options` must live until the command has run.
void AddDocumentFile(CLI::App& command, TextOptions& options);

// The document image that FILE gives: FILE itself when it begins as a DOS program does (and is a
// sound image: hosts::CheckedDocumentImage), else the image make would make of the text. The file
// is read once, so that a pipe (view <(...)) works as a file does; `kinds` may ask for a regular
// file (a watched one, read again at every change, so that a FIFO put in its place cannot stop
// the viewer in a read). An error names the file and what is wrong, in make's
// words. One of make's options given with an image is a wrong command line, not something to
// ignore: that throws hosts::UsageError, which the docshow command reports as a wrong command line.
Result<std::vector<uint8_t>> DocumentImageOfFile(const TextOptions& options,
                                                 const CLI::App& command,
                                                 hosts::FileKinds kinds = hosts::FileKinds::kAny);

}  // namespace docshow::prepare
