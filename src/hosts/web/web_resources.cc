#include "hosts/web/web_resources.h"

// The files are taken into the program's read-only data by the assembler (.incbin) when it is
// built, as they are: no conversion step, and the build rebuilds this file when they change
// (OBJECT_DEPENDS in CMakeLists.txt). Each is followed by a zero byte it does not count.
#define DOCSHOW_EMBED(symbol, path)       \
  __asm__(                                \
      ".section .rodata\n"                \
      ".global " #symbol                  \
      "_start\n"                          \
      ".global " #symbol "_end\n" #symbol \
      "_start:\n"                         \
      ".incbin \"" path "\"\n" #symbol    \
      "_end:\n"                           \
      ".byte 0\n"                         \
      ".previous\n");                     \
  extern "C" const char symbol##_start[]; \
  extern "C" const char symbol##_end[];

DOCSHOW_EMBED(docshow_page_template, DOCSHOW_PAGE_TEMPLATE_PATH)
#ifdef DOCSHOW_WEB_VIEWER_PATH
DOCSHOW_EMBED(docshow_web_viewer, DOCSHOW_WEB_VIEWER_PATH)
#endif

namespace docshow::hosts {

std::string_view PageTemplate() {
  return {docshow_page_template_start,
          static_cast<size_t>(docshow_page_template_end - docshow_page_template_start)};
}

std::optional<std::string_view> WebViewerScript() {
#ifdef DOCSHOW_WEB_VIEWER_PATH
  return std::string_view(docshow_web_viewer_start,
                          static_cast<size_t>(docshow_web_viewer_end - docshow_web_viewer_start));
#else
  return std::nullopt;
#endif
}

}  // namespace docshow::hosts
