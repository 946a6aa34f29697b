# Objects name their sources relative to the trees, so that nothing built (and installed)
# carries the paths of the machine it was built on.
set(TOUCHLINE_PREFIX_MAPS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${CMAKE_BINARY_DIR} binary_inside_source)
if(NOT binary_inside_source)
  list(APPEND TOUCHLINE_PREFIX_MAPS -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()

function(touchline_target_defaults target)
  target_compile_options(${target} PRIVATE ${TOUCHLINE_WARNINGS} ${TOUCHLINE_PREFIX_MAPS})
  # Installed headers keep their paths below include/touchline.
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${TOUCHLINE_ROOT}>
                                              $<INSTALL_INTERFACE:include/touchline>)
endfunction()

# touchline_library(touchline_<area> SOURCES... [DEPS targets...] [PRIVATE_DEPS targets...])
# DEPS are part of the library's interface: its headers include theirs. PRIVATE_DEPS are used by
# its sources only, so a library that wraps curl, SQLite, OpenSSL or an image codec keeps their
# headers and flags to itself. The library is also touchline::<area>.
function(touchline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  touchline_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  touchline_alias(${name})
endfunction()

# touchline::<area> for a target named touchline_<area>; a misspelt alias fails at configure time.
function(touchline_alias name)
  string(REGEX REPLACE "^touchline_" "" area ${name})
  add_library(touchline::${area} ALIAS ${name})
endfunction()

# touchline_test(name SOURCES... [DEPS targets...] [LABELS labels...])
# One GoogleTest binary per area; every case becomes its own CTest test.
# The label "threaded" marks suites that the TSan stage of CI runs.
function(touchline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  touchline_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
      TOUCHLINE_SHARED_TESTDATA="${TOUCHLINE_ROOT}/../shared/testdata")
  if("threaded" IN_LIST ARG_LABELS)
    add_dependencies(threaded_tests ${name})
  endif()
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# touchline_bench(area SOURCES... [DEPS targets...]) builds bench/bench_<area>.
function(touchline_bench area)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(name bench_${area})
  add_executable(${name} ${ARG_SOURCES})
  touchline_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(touchline_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
