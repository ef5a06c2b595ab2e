// The files of the web page built into the docshow program: the page's template and the web
// viewer that emscripten built.
#pragma once

#include <optional>
#include <string_view>

namespace docshow::hosts {

// page/page.html.
std::string_view PageTemplate();

// The web viewer (docshow_web.js, its WebAssembly inside), or nullopt when docshow was built
// without it (emscripten was not there).
std::optional<std::string_view> WebViewerScript();

}  // namespace docshow::hosts
