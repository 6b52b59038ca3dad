# The layer rules of docs/architecture.md, read from the includes of the source tree:
#  - no include climbs out of its root: a path with a `..` step would reach past the include
#    roots the build gives each library (cmake/Veltram.cmake), so it is refused outright;
#  - the engine (engine/) and its tests (tests/engine/) never include game, ads, scenes or app
#    code, also not through such a path (`../../Game/...` from an engine file);
#  - only the platform (engine/platform/ and its tests) includes SDL.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckIncludes.cmake (part of every build, and a CTest
# test; fails with the list).
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes.cmake needs -DSOURCE_DIR=<source tree>")
endif()

set(patterns)
foreach(top engine Game _Ads scenes app tests bench tools)
  foreach(ext h hpp cpp cc inl)
    list(APPEND patterns ${SOURCE_DIR}/${top}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT files)

set(broken)
foreach(file ${files})
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    set(shown "${header}")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND broken "${file}: includes ${header} (an include never climbs out of its root with '..')")
      # Where it lands, for the layer rule below.
      get_filename_component(folder ${file} DIRECTORY)
      cmake_path(SET header NORMALIZE "${folder}/${header}")
      set(shown "${shown}, that is ${header},")
    endif()
    if(file MATCHES "^(engine|tests/engine)/" AND header MATCHES "^(Game|_Ads|scenes|app)/")
      list(APPEND broken "${file}: includes ${shown} (the engine never includes game, scenes or app code)")
    endif()
    if(header MATCHES "^(SDL2/)?SDL[A-Za-z0-9_]*\\.h$" AND NOT file MATCHES "^(engine|tests/engine)/platform/")
      list(APPEND broken "${file}: includes ${header} (only engine/platform includes SDL)")
    endif()
  endforeach()
endforeach()

list(LENGTH files scanned)
if(broken)
  list(JOIN broken "\n  " report)
  message(FATAL_ERROR "Includes that break the layers:\n  ${report}")
endif()
message(STATUS "Layer rules hold in ${scanned} files")
