# Turns layout.table, the one list of what the image's 8086 code and the C++ viewer share, into
# the files each language reads:
#   <generated>/image/layout_table.h     the C++ constants, kCodeRegions, CommandIndex and the
#                                        fields of the fixed part in offset order
#   <generated>/viewer86/layout.inc      the NASM equates and the ScanCodeList macro
#   <generated>/viewer86/layout.cmake    the regions and the CommandTable for the build's own use
# Stops the configuration when the table is not sound: fields and regions of the fixed part must
# rise without overlapping and lie inside it, and the commands must fill CommandTable and
# ScanCodeTable exactly. Runs at configure time; editing the table configures again.

function(docshow_generate_layout table generated)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)

  set(cpp "")
  set(inc "")
  set(regions "")
  set(regions_cmake "")
  set(fixed "")  # the fields and regions, "start:size:name:kind:document" in table order
  set(commands "")
  set(scans "")
  set(index 0)

  foreach(line IN LISTS lines)
    if(line MATCHES "^#+ ?(.*)$")
      string(APPEND cpp "// ${CMAKE_MATCH_1}\n")
      string(APPEND inc "; ${CMAKE_MATCH_1}\n")
      continue()
    endif()
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      string(APPEND cpp "\n")
      string(APPEND inc "\n")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" row "${line}")
    list(LENGTH row count)
    list(GET row 0 kind)
    list(GET row 1 name)
    list(GET row 2 value)
    if(kind STREQUAL "field" OR kind STREQUAL "region")
      if(count LESS 4)
        message(FATAL_ERROR "${table}: ${name} needs an offset and a size")
      endif()
      list(GET row 3 size)
      set(document false)
      if(count GREATER 4)
        list(GET row 4 flag)
        if(NOT flag STREQUAL "document")
          message(FATAL_ERROR "${table}: ${name}: unknown flag '${flag}'")
        endif()
        set(document true)
      endif()
      string(APPEND cpp "inline constexpr uint16_t k${name} = ${value};\n")
      string(APPEND cpp "inline constexpr uint16_t k${name}Size = ${size};\n")
      string(APPEND inc "${name} equ ${value}\n${name}Size equ ${size}\n")
      math(EXPR start "${value}")
      list(APPEND fixed "${start}:${size}:${name}:${kind}:${document}")
      if(kind STREQUAL "region")
        string(APPEND regions "    {k${name}, k${name}Size},\n")
        list(APPEND regions_cmake "${start}:${size}")
      endif()
    elseif(kind STREQUAL "file" OR kind STREQUAL "long")
      string(APPEND cpp "inline constexpr uint32_t k${name} = ${value};\n")
      string(APPEND inc "${name} equ ${value}\n")
    elseif(kind STREQUAL "word")
      string(APPEND cpp "inline constexpr uint16_t k${name} = ${value};\n")
      string(APPEND inc "${name} equ ${value}\n")
    elseif(kind STREQUAL "byte")
      string(APPEND cpp "inline constexpr uint8_t k${name} = ${value};\n")
      string(APPEND inc "${name} equ ${value}\n")
    elseif(kind STREQUAL "command")
      string(APPEND commands "  k${name} = ${index},\n")
      string(APPEND inc "Index${name} equ ${index}\n")
      if(value STREQUAL "-")
        if(NOT index EQUAL 0)
          message(FATAL_ERROR "${table}: only the first command may have no key (${name})")
        endif()
      else()
        string(APPEND inc "Scan${name} equ ${value}\n")
        list(APPEND scans "${value}")
      endif()
      math(EXPR index "${index} + 1")
    else()
      message(FATAL_ERROR "${table}: unknown kind '${kind}' in: ${line}")
    endif()
    set(value_of_${name} "${value}")
    set(size_of_${name} "${size}")
  endforeach()

  # The commands fill CommandTable (a word each) and ScanCodeTable (one scan code from index 1).
  math(EXPR table_entries "${size_of_CommandTable} / 2")
  list(LENGTH scans scan_count)
  if(NOT index EQUAL table_entries OR NOT scan_count EQUAL size_of_ScanCodeTable)
    message(FATAL_ERROR "${table}: ${index} commands and ${scan_count} scan codes, but "
                        "CommandTable holds ${table_entries} and ScanCodeTable ${size_of_ScanCodeTable}")
  endif()

  # The fixed part: every field and region inside it, rising, no two overlapping; the bytes
  # between them become unnamed entries so that the list covers the part exactly.
  math(EXPR fixed_start "${value_of_LoadImageStart}")
  math(EXPR fixed_end "${value_of_TextStart}")
  set(position ${fixed_start})
  set(previous "the start of the fixed part")
  set(fields "")
  foreach(entry IN LISTS fixed)
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 start)
    list(GET entry 1 size)
    list(GET entry 2 name)
    list(GET entry 4 document)
    math(EXPR end "${start} + ${size}")
    if(start LESS position)
      message(FATAL_ERROR "${table}: ${name} starts inside ${previous} or before the fixed part")
    endif()
    if(end GREATER fixed_end)
      message(FATAL_ERROR "${table}: ${name} ends past the fixed part (TextStart)")
    endif()
    if(start GREATER position)
      math(EXPR gap "${start} - ${position}")
      math(EXPR gap_start "${position}" OUTPUT_FORMAT HEXADECIMAL)
      string(APPEND fields "    {\"unused bytes before ${name}\", ${gap_start}, ${gap}, false},\n")
    endif()
    list(GET entry 3 kind)
    set(label ${name})
    if(kind STREQUAL "region")
      set(label "viewer code")  # what a user reading a message knows it as
    endif()
    string(APPEND fields "    {\"${label}\", k${name}, k${name}Size, ${document}},\n")
    set(position ${end})
    set(previous ${name})
  endforeach()
  if(position LESS fixed_end)
    math(EXPR gap "${fixed_end} - ${position}")
    math(EXPR gap_start "${position}" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND fields "    {\"unused bytes before the text\", ${gap_start}, ${gap}, false},\n")
  endif()

  list(JOIN scans ", " scan_list)
  set(header "Generated from src/image/layout.table by layout_table.cmake. Do not edit: change the table.")
  set(cpp_file "// ${header}
#pragma once

#include <cstdint>

namespace docshow::image {

// A code region: where the image's 8086 code goes, and how much room it has.
struct CodeRegion {
  uint16_t start;
  uint16_t size;
};

// One entry of the fixed part: a named field, a code region, or the unnamed bytes between two.
struct LayoutField {
  const char* name;
  uint16_t start;  // in-segment offset
  uint16_t size;
  bool per_document;  // filled by the preparation step, not the same in every image
};

${cpp}
// The code regions in offset order.
inline constexpr CodeRegion kCodeRegions[] = {
${regions}};

// What each entry of CommandTable is for.
enum class CommandIndex : uint8_t {
${commands}};
inline constexpr int kCommandCount = ${index};

// The scan codes of CommandIndex 1 and up, as ScanCodeTable holds them.
inline constexpr uint8_t kCommandScanCodes[] = {${scan_list}};

// The fixed part entry by entry, in offset order, covering it exactly.
inline constexpr LayoutField kFixedPartFields[] = {
${fields}};

}  // namespace docshow::image
")
  set(inc_file "; ${header}

${inc}
CommandCount equ ${index}
%define ScanCodeList ${scan_list}
")
  list(JOIN regions_cmake ";" regions_cmake)
  math(EXPR command_table "${value_of_CommandTable}")
  math(EXPR entry_stub "${value_of_EntryStub}")
  set(cmake_file "# ${header}
set(LAYOUT_LOAD_IMAGE_START ${fixed_start})
set(LAYOUT_TEXT_START ${fixed_end})
set(LAYOUT_ENTRY_STUB ${entry_stub})
set(LAYOUT_ENTRY_STUB_SIZE ${size_of_EntryStub})
set(LAYOUT_CODE_REGIONS \"${regions_cmake}\")
set(LAYOUT_COMMAND_TABLE ${command_table})
set(LAYOUT_COMMAND_COUNT ${index})
")
  _docshow_write_if_changed(${generated}/image/layout_table.h "${cpp_file}")
  _docshow_write_if_changed(${generated}/viewer86/layout.inc "${inc_file}")
  _docshow_write_if_changed(${generated}/viewer86/layout.cmake "${cmake_file}")
endfunction()

# Writes `content` to `path` only when it differs, so that an unchanged table rebuilds nothing.
function(_docshow_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()
