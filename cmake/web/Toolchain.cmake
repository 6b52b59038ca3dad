# The web build's toolchain: emscripten's own, plus the libraries scripts/web-libs built for it and
# the header-only Debian packages (glm, nlohmann-json) seen through a small prefix of their own,
# so the native /usr/include never joins a browser build.
#
# VELTRAM_WEB_PREFIXES: the library folders (a ;-list) that scripts/web-libs printed.
if(NOT DEFINED ENV{EMSCRIPTEN_ROOT} AND EXISTS /usr/share/emscripten)
  set(VELTRAM_EMSCRIPTEN_ROOT /usr/share/emscripten)
else()
  set(VELTRAM_EMSCRIPTEN_ROOT $ENV{EMSCRIPTEN_ROOT})
endif()
include(${VELTRAM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# try_compile projects read this file again without the cache: pass the list on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELTRAM_WEB_PREFIXES)

set(headers ${CMAKE_BINARY_DIR}/web-headers)
if(NOT CMAKE_BINARY_DIR MATCHES "CMakeFiles/CMakeTmp")
  file(MAKE_DIRECTORY ${headers}/include ${headers}/lib/cmake/glm ${headers}/lib/cmake/nlohmann_json)
  foreach(dir glm nlohmann)
    if(NOT EXISTS ${headers}/include/${dir})
      file(CREATE_LINK /usr/include/${dir} ${headers}/include/${dir} SYMBOLIC)
    endif()
  endforeach()
  file(WRITE ${headers}/lib/cmake/glm/glmConfig.cmake
    "if(NOT TARGET glm::glm)\n  add_library(glm::glm INTERFACE IMPORTED)\n"
    "  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers}/include)\nendif()\n")
  file(WRITE ${headers}/lib/cmake/nlohmann_json/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
    "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers}/include)\nendif()\n")
endif()

# Ahead of emscripten's sysroot, whose SDL2 package would fetch SDL from the internet.
list(PREPEND CMAKE_FIND_ROOT_PATH ${VELTRAM_WEB_PREFIXES} ${headers})
# pkg-config sees only the web libraries' own files.
set(pc_dirs "")
foreach(p ${VELTRAM_WEB_PREFIXES})
  list(APPEND pc_dirs ${p}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pc_dirs "${pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# Exceptions are caught in the game (bad input never ends it), so they are on, as natively.
# compat/: what this emscripten's libc++ (13) lacks of C++20 and the game uses.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")
