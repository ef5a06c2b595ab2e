// A document as the checks of docshow lint see it: its text, where each byte came from, its
// codes line by line, and its image for the headless runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/document_codes.h"
#include "hosts/codes/source_positions.h"
#include "hosts/lint/finding.h"
#include "render/restart_watch.h"

namespace docshow::lint {

struct Document {
  std::vector<uint8_t> text;  // PC characters, CR LF lines
  codes::SourcePositions positions;
  std::vector<codes::ScannedLine> lines;
  std::vector<uint8_t> image;  // empty when no image could be made
  // What reading the source found to warn of or note (a character stood in for, a reading of
  // the bytes that looks wrong): part of every lint of the document.
  std::vector<Finding> conversion;

  // Reads the codes of `text` into `lines`. Call once `text` is final.
  void Scan();
  codes::SourcePosition At(size_t line, size_t byte) const { return positions.At(line, byte); }
  codes::SourcePosition At(const codes::DocumentCode& code) const {
    return positions.At(code.line, code.column);
  }
  // The raw bytes of document line `line`, without its CR LF.
  std::span<const uint8_t> Line(size_t line) const;
  // Whether the viewer reads `code` when it draws the code's line from byte `from` on: it skips
  // the bytes before `from` and stops after the 80th character it places.
  bool Reads(const codes::DocumentCode& code, size_t from = 0) const;
  // `length` bytes of line `line` from `byte` on, shown as the author wrote them (UTF-8).
  std::string Quote(size_t line, size_t byte, size_t length) const;

 private:
  std::vector<std::pair<size_t, size_t>> line_bytes_;  // start and length of each line in text
};

// A warning at `code`, named `id` (warning_ids.h), with a fix `hint` where there is one.
Finding WarningAt(const Document& document, const codes::DocumentCode& code, std::string_view id,
                  std::string message, std::string hint = {});

// Adds what each check finds to `findings`.
void CheckCodes(const Document& document, std::vector<Finding>& findings);
void CheckLabels(const Document& document, std::vector<Finding>& findings);
void CheckLineWidths(const Document& document, std::vector<Finding>& findings);
// Codes whose effect depends on where drawing starts: past the 80th character, a colour a label's
// page relies on, hidden text that Right shows, commands another label's page runs.
void CheckReach(const Document& document, std::vector<Finding>& findings);
// Runs the viewer headless from the screens a reader reaches at once: needs the image. `cut`
// says, at any interrupt call, whether the viewer has just had to cut a chain of restarts. The
// check watches at most `most_calls` interrupt calls of the viewer: a few seconds of work, some
// hundred times what the pages and labels of an ordinary document take.
using CutProbe = std::function<bool(const image::ProgramSegment&)>;
inline constexpr uint64_t kMostRestartCheckCalls = 20'000'000;
void CheckRestarts(const Document& document, std::vector<Finding>& findings,
                   const CutProbe& cut = render::RestartChainCut,
                   uint64_t most_calls = kMostRestartCheckCalls);

// All of the checks, the findings in text order.
std::vector<Finding> LintDocument(const Document& document);

}  // namespace docshow::lint
