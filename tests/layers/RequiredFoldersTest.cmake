# The build's shape on small projects of its own: a named folder that is missing, and a folder
# with a CMakeLists.txt that no list names, each stop the configure with a message saying so;
# a project whose folders are all named and present configures.
# Run as: cmake -DHELPERS=<cmake/Veltram.cmake> -DWORK=<scratch folder> -P RequiredFoldersTest.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT HELPERS OR NOT WORK)
  message(FATAL_ERROR "RequiredFoldersTest.cmake needs -DHELPERS=<Veltram.cmake> -DWORK=<folder>")
endif()

# case | folders made (each with an empty CMakeLists.txt) | folders named | expected words ("" passes)
set(cases
  "all named|a b|a b|"
  "one missing|a|a b|b/CMakeLists.txt is missing"
  "one stray|a b c|a b|c has a CMakeLists.txt that the build does not name"
)

set(failures)
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 made)
  list(GET parts 2 named)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 3)
    list(GET parts 3 expected)
  endif()
  math(EXPR n "${n} + 1")
  set(project ${WORK}/case${n})
  file(REMOVE_RECURSE ${project})
  string(REPLACE " " ";" made "${made}")
  foreach(folder ${made})
    file(WRITE ${project}/${folder}/CMakeLists.txt "")
  endforeach()
  file(WRITE ${project}/CMakeLists.txt
    "cmake_minimum_required(VERSION 3.25)\nproject(Shape LANGUAGES NONE)\ninclude(${HELPERS})\n"
    "veltram_no_stray_folders(NAMED ${named})\nveltram_add_required(${named})\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${project}/build
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: refused, should configure:\n${err}")
    endif()
  else()
    string(FIND "${said}" "${expected}" found)
    if(rc EQUAL 0 OR found EQUAL -1)
      list(APPEND failures "${name}: should stop saying '${expected}', got:\n${err}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
