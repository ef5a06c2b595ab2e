// How DOS reads a path: the rules every file system of the emulated PC names files by.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docshow::platform {

// `name` in capitals (ASCII letters only): DOS knows no case, so names are compared this way.
std::string UpperCase(std::string_view name);

// '\' and '/' both separate the parts of a path.
bool IsDosSeparator(char c);

// `name` without a leading drive letter ("A:"), which names nothing: every drive is one folder.
std::string_view WithoutDrive(std::string_view name);

// The parts of the path of a file that `dos_name` names, from the root of its drive, as DOS
// reads them: blanks before the name are skipped, trailing spaces and dots of each part dropped
// ("OUT. " is OUT), "." stays and ".." goes up, stopping at the root. nullopt for a name that
// names no file: one that ends in a separator, "." or "..", a part of nothing but spaces and dots
// ("..."), one that starts with a blank, or one holding a control character or one of "*?<>|:.
// Devices are not looked at here.
std::optional<std::vector<std::string>> DosPathParts(std::string_view dos_name);

// The device a name stands for, as DOS finds it in the last part of any path, whatever its
// extension and case, with or without a trailing ':': "NUL", "LPT1" (also for PRN), "LPT2"; "-"
// for a device this PC does not have (CON, AUX, COM1-COM4, LPT3); "" for a file's name.
std::string DeviceOf(std::string_view dos_name);

}  // namespace docshow::platform
