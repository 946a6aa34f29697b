function(touchline_target_defaults target)
  target_compile_options(${target} PRIVATE ${TOUCHLINE_WARNINGS})
  target_include_directories(${target} PUBLIC ${TOUCHLINE_ROOT})
endfunction()

# touchline_library(name SOURCES... [DEPS targets...])
function(touchline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  touchline_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300)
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
