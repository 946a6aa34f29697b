# Applied to the project's own targets through touchline_target_defaults().
# Shadowing is checked between locals only: members are plain camelCase names, so a
# constructor parameter named like its field is the normal case, not a mistake.
set(TOUCHLINE_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TOUCHLINE_WARNINGS -Wshadow=local)
else()
  list(APPEND TOUCHLINE_WARNINGS -Wshadow)
endif()
if(TOUCHLINE_WERROR)
  list(APPEND TOUCHLINE_WARNINGS -Werror)
endif()
