# cmake -DBINARY=fixed_part.bin -DOUTPUT=built_in_viewer_code.cc -DLAYOUT=layout.cmake
#       -P generate_viewer_code.cmake
#
# Writes the C++ source of BuiltInViewerCode() from the assembled fixed part: the entry stub, the
# code regions and the CommandTable, each taken at its in-segment offset as the layout table
# (through the generated LAYOUT file) places them.

include(${LAYOUT})
set(_load ${LAYOUT_LOAD_IMAGE_START})  # in-segment offset of the binary's first byte
math(EXPR _fixed_part_size "${LAYOUT_TEXT_START} - ${LAYOUT_LOAD_IMAGE_START}")
set(_regions ${LAYOUT_CODE_REGIONS})
set(_command_table ${LAYOUT_COMMAND_TABLE})
math(EXPR _last_command "${LAYOUT_COMMAND_COUNT} - 1")

file(READ ${BINARY} _hex HEX)
string(LENGTH "${_hex}" _hex_length)
math(EXPR _size "${_hex_length} / 2")
if(NOT _size EQUAL _fixed_part_size)
  message(FATAL_ERROR "${BINARY}: ${_size} bytes, expected the ${_fixed_part_size} of the fixed part")
endif()

# The bytes at in-segment `offset`, `count` of them, as a C++ initializer list.
function(_bytes offset count out)
  math(EXPR _from "(${offset} - ${_load}) * 2")
  math(EXPR _length "${count} * 2")
  string(SUBSTRING "${_hex}" ${_from} ${_length} _part)
  # 16 bytes a line keep the generated file readable.
  set(_lines "")
  while(_part)
    string(SUBSTRING "${_part}" 0 32 _line)
    string(LENGTH "${_part}" _left)
    if(_left GREATER 32)
      string(SUBSTRING "${_part}" 32 -1 _part)
    else()
      set(_part "")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _line "${_line}")
    string(APPEND _lines "${_line}\n      ")
  endwhile()
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

_bytes(${LAYOUT_ENTRY_STUB} ${LAYOUT_ENTRY_STUB_SIZE} _stub)
set(_region_code "")
set(_index 0)
foreach(_region IN LISTS _regions)
  string(REPLACE ":" ";" _pair "${_region}")
  list(GET _pair 0 _start)
  list(GET _pair 1 _count)
  _bytes(${_start} ${_count} _code)
  string(APPEND _region_code "  code.regions[${_index}] = {\n      ${_code}};\n")
  math(EXPR _index "${_index} + 1")
endforeach()

set(_table "")
foreach(_entry RANGE ${_last_command})
  math(EXPR _from "(${_command_table} - ${_load} + 2 * ${_entry}) * 2")
  string(SUBSTRING "${_hex}" ${_from} 2 _low)
  math(EXPR _from "${_from} + 2")
  string(SUBSTRING "${_hex}" ${_from} 2 _high)
  string(APPEND _table "0x${_high}${_low}, ")
endforeach()

file(WRITE ${OUTPUT}.tmp "// Generated from the assembled viewer (src/image/viewer86) by generate_viewer_code.cmake.
// Do not edit: change the assembly instead.
#include \"image/viewer_code.h\"

namespace docshow::image {
namespace {

ViewerCode MakeViewerCode() {
  ViewerCode code;
  code.entry_stub = {
      ${_stub}};
${_region_code}  code.command_table = {${_table}};
  return code;
}

}  // namespace

const ViewerCode& BuiltInViewerCode() {
  static const ViewerCode code = MakeViewerCode();
  return code;
}

}  // namespace docshow::image
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
