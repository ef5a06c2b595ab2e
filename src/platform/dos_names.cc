#include "platform/dos_names.h"

#include <algorithm>
#include <cctype>

namespace docshow::platform {
namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsDosSeparator(path[i])) {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// DOS pads the parts of its names with spaces and takes a dot with nothing after it as no
// extension: "OUT.TXT ", "OUT." and "OUT. " all name OUT.
std::string_view WithoutPadding(std::string_view part) {
  if (part == "." || part == "..") {
    return part;
  }
  const size_t end = part.find_last_not_of(" .");
  return end == std::string_view::npos ? std::string_view{} : part.substr(0, end + 1);
}

bool IsValidPart(std::string_view part) {
  constexpr std::string_view kForbidden = "\"*?<>|:";
  return std::none_of(part.begin(), part.end(), [&](char c) {
    return static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos;
  });
}

}  // namespace

std::string UpperCase(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return upper;
}

bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    name.remove_prefix(2);
  }
  return name;
}

std::optional<std::vector<std::string>> DosPathParts(std::string_view dos_name) {
  std::string_view name = WithoutDrive(dos_name);
  // Blanks before a name are skipped, as DOS's name parser skips them.
  name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
  const std::vector<std::string_view> written = SplitPath(name);
  if (written.back().empty() || written.back() == "." || written.back() == "..") {
    return std::nullopt;  // a folder, not a file
  }
  std::vector<std::string> resolved;
  for (size_t index = 0; index < written.size(); ++index) {
    const std::string_view part = WithoutPadding(written[index]);
    // Only the leading separator of a name from the root leaves an empty part; a part of
    // nothing but spaces and dots ("...") names nothing DOS can create, nor does one that starts
    // with a blank.
    const bool root = index == 0 && written[index].empty();
    if (!IsValidPart(part) || (part.empty() && !root) || part.starts_with(' ')) {
      return std::nullopt;
    }
    if (part.empty() || part == ".") {
      continue;
    }
    if (part == "..") {
      // As in DOS, going up from the root stays at the root.
      if (!resolved.empty()) {
        resolved.pop_back();
      }
      continue;
    }
    resolved.emplace_back(part);
  }
  return resolved;
}

std::string DeviceOf(std::string_view dos_name) {
  std::string_view name = WithoutDrive(dos_name);
  if (!name.empty() && name.back() == ':') {
    name.remove_suffix(1);
  }
  const auto separator = std::find_if(name.rbegin(), name.rend(), IsDosSeparator);
  name.remove_prefix(static_cast<size_t>(name.rend() - separator));
  // DOS finds a device whatever extension or folder the name has: "LPT1.TXT" is the printer.
  name = name.substr(0, name.find('.'));
  const std::string upper = UpperCase(name);
  if (upper == "NUL" || upper == "LPT1" || upper == "LPT2") {
    return upper;
  }
  if (upper == "PRN") {
    return "LPT1";
  }
  if (upper == "CON" || upper == "AUX" || upper == "LPT3" ||
      (upper.size() == 4 && upper.starts_with("COM") && upper[3] >= '1' && upper[3] <= '4')) {
    return "-";
  }
  return "";
}

}  // namespace docshow::platform
