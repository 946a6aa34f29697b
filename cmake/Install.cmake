# `cmake --install <build> --prefix P` gives a host app the module as a CMake package:
#   find_package(touchline CONFIG REQUIRED)
#   target_link_libraries(host PRIVATE touchline::module)
# P/lib holds touchline::module and the platform and module libraries below it, P/include/touchline
# the public headers, P/lib/cmake/touchline the package, P/bin the two programs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# What a host includes: the entry point, the host bridge, the settings, the preference keys and
# store, the frame loop and clock, the log, input, and the GL context seam. Each compiles on its
# own from P/include/touchline (tests/package checks it).
set(TOUCHLINE_PUBLIC_HEADERS
    module/embed/Module.h module/embed/PreferenceKeys.h
    module/common/Settings.h platform/json/JsonField.h
    platform/host/HostBridge.h
    platform/storage/PreferenceStore.h platform/storage/StoreOptions.h
    platform/runtime/FrameLoop.h platform/runtime/Clock.h platform/runtime/Log.h
    platform/runtime/Input.h platform/runtime/Math.h
    platform/render/GraphicsContext.h)

# How the package finds each third-party target the libraries link (privately or not).
set(TOUCHLINE_PACKAGE_FINDS
    "Threads::Threads|find_dependency(Threads)"
    "SQLite::SQLite3|find_dependency(SQLite3)"
    "OpenSSL::Crypto|find_dependency(OpenSSL COMPONENTS Crypto)"
    "OpenSSL::SSL|find_dependency(OpenSSL COMPONENTS SSL)"
    "CURL::libcurl|find_dependency(CURL)"
    "simdjson::simdjson|find_dependency(simdjson)"
    "JPEG::JPEG|find_dependency(JPEG)"
    "PNG::PNG|find_dependency(PNG)"
    "LibArchive::LibArchive|find_dependency(LibArchive)"
    "OpenGL::OpenGL|find_dependency(OpenGL COMPONENTS OpenGL)"
    "OpenGL::EGL|find_dependency(OpenGL COMPONENTS EGL)"
    "Freetype::Freetype|find_dependency(Freetype)"
    "Fontconfig::Fontconfig|find_dependency(Fontconfig)"
    "SDL2::SDL2|find_dependency(SDL2)"
    "ALSA::ALSA|find_dependency(ALSA)"
    "PkgConfig::SPNG|touchline_find_pkg_config(SPNG spng)"
    "PkgConfig::HARFBUZZ|touchline_find_pkg_config(HARFBUZZ harfbuzz)"
    "PkgConfig::LIBPQ|touchline_find_pkg_config(LIBPQ libpq)"
    "PkgConfig::RSVG|touchline_find_pkg_config(RSVG librsvg-2.0)"
    "PkgConfig::FFMPEG|touchline_find_pkg_config(FFMPEG libavformat libavcodec libavutil libswscale libswresample)")

# The touchline libraries `target` links, itself included, and the third-party targets they link.
function(touchline_link_closure target libraries_out imported_out)
  set(pending ${target})
  set(libraries "")
  set(imported "")
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current IN_LIST libraries)
      continue()
    endif()
    list(APPEND libraries ${current})
    get_target_property(links ${current} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^touchline(::|_)")
        list(APPEND pending ${link})
      elseif(TARGET ${link})
        list(APPEND imported ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES imported)
  set(${libraries_out} ${libraries} PARENT_SCOPE)
  set(${imported_out} ${imported} PARENT_SCOPE)
endfunction()

touchline_link_closure(touchline_module package_libraries package_imported)

set(TOUCHLINE_PACKAGE_DEPENDENCIES "")
foreach(dependency ${package_imported})
  set(found "")
  foreach(entry ${TOUCHLINE_PACKAGE_FINDS})
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 how)
    if(name STREQUAL dependency)
      set(found "${how}")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "The installed package cannot find ${dependency}, which a library under "
                        "touchline::module links: add it to TOUCHLINE_PACKAGE_FINDS in "
                        "cmake/Install.cmake")
  endif()
  string(APPEND TOUCHLINE_PACKAGE_DEPENDENCIES "${found}\n")
endforeach()

foreach(library ${package_libraries})
  string(REGEX REPLACE "^touchline_" "" area ${library})
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${area})
endforeach()
install(TARGETS ${package_libraries} EXPORT touchline-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS touchline touchline-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(header ${TOUCHLINE_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${TOUCHLINE_ROOT}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/touchline/${folder})
endforeach()

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/touchline)
install(EXPORT touchline-targets NAMESPACE touchline:: FILE touchlineTargets.cmake
        DESTINATION ${package_folder})
configure_file(${TOUCHLINE_ROOT}/cmake/touchlineConfig.cmake.in
               ${CMAKE_BINARY_DIR}/package/touchlineConfig.cmake @ONLY)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/touchlineConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/touchlineConfig.cmake
              ${CMAKE_BINARY_DIR}/package/touchlineConfigVersion.cmake
        DESTINATION ${package_folder})
