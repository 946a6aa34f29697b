# cmake -DFOLDER=<assets> -DOUTPUT=<file.cpp> -P EmbedArt.cmake
# Writes the art of FOLDER (each NAME.svg with the NAME.border beside it, when there is one) into
# a source file, so that a program or a host app linking the module carries its art inside.
file(GLOB svgs RELATIVE ${FOLDER} ${FOLDER}/*.svg)
list(SORT svgs)
set(arrays "")
set(entries "")
set(index 0)
foreach(svg ${svgs})
  string(REGEX REPLACE "\\.svg$" "" name ${svg})
  set(border_array "")
  set(border_view "{}")
  foreach(kind svg border)
    set(file ${FOLDER}/${name}.${kind})
    if(NOT EXISTS ${file})
      continue()
    endif()
    file(READ ${file} bytes HEX)
    string(LENGTH "${bytes}" length)
    math(EXPR length "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
    string(APPEND arrays "const char ${kind}${index}[] = {${bytes}};\n")
    if(kind STREQUAL "border")
      set(border_view "{border${index}, ${length}}")
    else()
      set(svg_view "{svg${index}, ${length}}")
    endif()
  endforeach()
  string(APPEND entries "    {\"${name}\", ${svg_view}, ${border_view}},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Generated from the assets folder by cmake/EmbedArt.cmake.
#include \"platform/ui/BuiltInArt.h\"

namespace touchline::platform {

namespace {
${arrays}
const ArtFile files[] = {
${entries}    {{}, {}, {}}};
}  // namespace

std::span<const ArtFile> BuiltInArt() {
  return {files, ${index}};
}

}  // namespace touchline::platform
")
# Rewritten only when it changes, so that an unchanged folder rebuilds nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
