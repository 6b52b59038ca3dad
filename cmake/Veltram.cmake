# Include roots: each target sees only its own folder and those of what it links, so a header
# of a layer above (an engine file including Game/...) is not found and the build fails. A root
# is a folder in the build tree holding a symbolic link to the target's source folder under its
# usual path (<root>/engine/core -> <source>/engine/core), so includes keep their spelling and
# files added to the folder are seen at once.
#
# veltram_include_root(target PUBLIC|PRIVATE [FOLDER path]): adds the root of `path` (relative to
# the source tree; the current source folder by default) to `target`.
function(veltram_include_root target scope)
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  else()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${link})  # a link left by an earlier configure (the source tree may have moved)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# veltram_library(name SOURCES ... DEPS ... [FOLDER path]): an engine or game library with our
# warnings, whose public headers are those of its folder (the current one by default).
function(veltram_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_FOLDER)
    veltram_include_root(${name} PUBLIC FOLDER ${ARG_FOLDER})
  else()
    veltram_include_root(${name} PUBLIC)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE veltram_warnings)
endfunction()

# veltram_executable(name SOURCES ... DEPS ...): a program of ours that sees its own folder.
function(veltram_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  veltram_include_root(${name} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} veltram_warnings)
endfunction()

# veltram_test(name SOURCES ... DEPS ...): a GoogleTest binary registered with CTest.
function(veltram_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  veltram_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  math(EXPR timeout "120 * ${VELTRAM_TIMEOUT_SCALE}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()

# veltram_bench(name SOURCES ... DEPS ... [SMOKE_ARGS ...]): a Google Benchmark binary.
function(veltram_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SMOKE_ARGS" ${ARGN})
  veltram_executable(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} benchmark::benchmark)
  # Every benchmark runs once in the suite, briefly: a bench that no longer sets up (a scene
  # that fails to build, engine state used before an App exists) shows there, not on the day
  # its figures are wanted. Figures are not checked. SMOKE_ARGS narrows a slow one.
  if(VELTRAM_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001 ${ARG_SMOKE_ARGS})
    math(EXPR timeout "300 * ${VELTRAM_TIMEOUT_SCALE}")
    set_tests_properties(${name}_smoke PROPERTIES TIMEOUT ${timeout})
  endif()
endfunction()

# veltram_add_required(folder ...): adds each folder (relative to the current source folder) to
# the build, in order. A folder without its CMakeLists.txt stops the configure with its name:
# a part of the game never drops out of the build because a file went missing.
function(veltram_add_required)
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt is missing: "
                          "every folder named in the build is required")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()

# veltram_no_stray_folders([IN folder] NAMED folder ...): stops the configure when a subfolder of
# the current source folder (or of its subfolder IN) has a CMakeLists.txt but is not among the
# NAMED ones, so a new part is added to its list on purpose rather than left out unseen.
function(veltram_no_stray_folders)
  cmake_parse_arguments(ARG "" "IN" "NAMED" ${ARGN})
  set(base ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_IN)
    set(base ${base}/${ARG_IN})
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${base} ${base}/*)
  foreach(child ${children})
    if(EXISTS ${base}/${child}/CMakeLists.txt AND NOT child IN_LIST ARG_NAMED)
      message(FATAL_ERROR "${base}/${child} has a CMakeLists.txt that the build does not "
                          "name: add it to ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()

# Multiplies the TIMEOUT of every test of the current folder by VELTRAM_TIMEOUT_SCALE (slower
# instrumented builds); call it after the folder's tests are added, in folders with plain
# add_test calls only (veltram_test and veltram_bench scale their own).
function(veltram_scale_timeouts)
  if(VELTRAM_TIMEOUT_SCALE EQUAL 1)
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t ${tests})
    get_test_property(${t} TIMEOUT limit)
    if(limit)
      math(EXPR limit "${limit} * ${VELTRAM_TIMEOUT_SCALE}")
      set_tests_properties(${t} PROPERTIES TIMEOUT ${limit})
    endif()
  endforeach()
endfunction()
