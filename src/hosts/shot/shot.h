// The picture command's naming of its files.
#pragma once

#include <string>

namespace docshow::hosts {

// `path` with "-N" before its extension ("page.png", 2 gives "page-2.png"); without an extension
// the number goes at the end. Only the last part of the path counts: "a.b/page" gives "a.b/page-2".
std::string NumberedPicturePath(const std::string& path, int number);

}  // namespace docshow::hosts
