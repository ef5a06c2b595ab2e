// The scenarios of the differential suite: a document, a title, a key script and a video mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace docshow::viewer86 {

struct Scenario {
  std::string name;      // the test's name
  std::string dos_name;  // the 8.3 base name of its files in DOSBox
  uint8_t mode = 3;      // 3 (colour) or 7 (monochrome)
  std::string title;
  std::string text;                        // document text: PC characters, CR LF lines
  std::string keys;                        // the player's key-script language
  std::vector<std::string> written_files;  // files the scenario writes, which must hold the text
};

const std::vector<Scenario>& Scenarios();

}  // namespace docshow::viewer86
