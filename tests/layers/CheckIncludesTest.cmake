# The layer check on small trees of its own: each case writes one file with one include and
# expects the check to pass, or to fail naming that file with the given words.
# Run as: cmake -DCHECK=<CheckIncludes.cmake> -DWORK=<scratch folder> -P CheckIncludesTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "CheckIncludesTest.cmake needs -DCHECK=<script> -DWORK=<folder>")
endif()

# file | include line | expected words in the report ("" when the tree passes)
set(cases
  "engine/core/A.cpp|#include \"engine/core/App.h\"|"
  "engine/core/A.cpp|#include \"../../Game/VeltramSystem/Scripts/ItemType.h\"|that is Game/VeltramSystem/Scripts/ItemType.h, (the engine never includes"
  "engine/core/A.cpp|#include \"../render/Mesh.h\"|climbs out of its root"
  "Game/Scripts/B.cpp|#include \"../Other/C.h\"|climbs out of its root"
  "Game/Scripts/B.cpp|#include \"engine/core/App.h\"|"
  "engine/nav/N.h|#include \"Game/Scripts/B.h\"|the engine never includes"
  "tests/engine/core/T.cpp|#include <SDL.h>|only engine/platform includes SDL"
  "engine/platform/P.cpp|#include <SDL.h>|"
)

set(failures)
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  math(EXPR n "${n} + 1")
  set(tree ${WORK}/case${n})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${file} with ${include}: refused, should pass:\n${err}")
    endif()
  else()
    string(FIND "${err}" "${file}: " named)
    string(FIND "${err}" "${expected}" said)
    if(rc EQUAL 0 OR named EQUAL -1 OR said EQUAL -1)
      list(APPEND failures "${file} with ${include}: should fail saying '${expected}', got:\n${err}${out}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
