# Assembles the image's own 8086 code and turns it into the source that defines
# docshow::image::BuiltInViewerCode(). Included from src/image/CMakeLists.txt, so that the rules
# live in the directory of the library that compiles the generated file.
#
# Sets DOCSHOW_VIEWER86_BINARY (the assembled fixed part, in-segment 0100h-1767h) and
# DOCSHOW_VIEWER86_SOURCE (the generated .cc).

find_program(DOCSHOW_NASM nasm)
if(NOT DOCSHOW_NASM)
  message(FATAL_ERROR "nasm is needed to assemble the viewer's 8086 code (apt-get install nasm)")
endif()

set(_viewer86_dir ${CMAKE_CURRENT_LIST_DIR})
set(DOCSHOW_VIEWER86_BINARY ${CMAKE_CURRENT_BINARY_DIR}/viewer86/fixed_part.bin)
set(DOCSHOW_VIEWER86_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/viewer86/built_in_viewer_code.cc)
# The sources are viewer.asm and the files it names in its %include lines (read again whenever
# viewer.asm changes), so that a change to any of them assembles it again; layout.inc is
# generated. NASM's own dependency list (-MD) leaves out the files that this code includes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_viewer86_dir}/viewer.asm)
file(STRINGS ${_viewer86_dir}/viewer.asm _viewer86_includes REGEX "^%include \"[^\"]+\"")
set(_viewer86_sources ${_viewer86_dir}/viewer.asm)
foreach(_include IN LISTS _viewer86_includes)
  string(REGEX REPLACE "^%include \"([^\"]+)\".*" "\\1" _include "${_include}")
  if(NOT _include STREQUAL "layout.inc")
    list(APPEND _viewer86_sources ${_viewer86_dir}/${_include})
  endif()
endforeach()

add_custom_command(
  OUTPUT ${DOCSHOW_VIEWER86_BINARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/viewer86
  COMMAND ${DOCSHOW_NASM} -f bin -w+error -I${_viewer86_dir}/ -I${DOCSHOW_GENERATED_DIR}/viewer86/
          -o ${DOCSHOW_VIEWER86_BINARY} ${_viewer86_dir}/viewer.asm
  DEPENDS ${_viewer86_sources} ${DOCSHOW_GENERATED_DIR}/viewer86/layout.inc
  COMMENT "Assembling the viewer's 8086 code"
  VERBATIM)

add_custom_command(
  OUTPUT ${DOCSHOW_VIEWER86_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DBINARY=${DOCSHOW_VIEWER86_BINARY} -DOUTPUT=${DOCSHOW_VIEWER86_SOURCE}
          -DLAYOUT=${DOCSHOW_GENERATED_DIR}/viewer86/layout.cmake
          -P ${_viewer86_dir}/generate_viewer_code.cmake
  DEPENDS ${DOCSHOW_VIEWER86_BINARY} ${_viewer86_dir}/generate_viewer_code.cmake
          ${DOCSHOW_GENERATED_DIR}/viewer86/layout.cmake
  COMMENT "Generating BuiltInViewerCode() from the assembled viewer"
  VERBATIM)
