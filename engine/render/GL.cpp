/*
 * Holds the entry point variables and the loaded state. unload() leaves the pointers set, so
 * available() is the test to use, not a null check.
 */
#include "engine/render/GL.h"

#include <string>

#include "engine/core/Log.h"

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

namespace {
bool g_loaded = false;
unsigned g_generation = 0;
}  // namespace

bool load(ProcLoader loader) {
  g_loaded = false;
  if (!loader) return false;
  // Carries on after a missing name, so one run logs all of them.
  bool ok = true;
#define ENG_GL_LOAD(type, name)                                              \
  name = reinterpret_cast<type>(loader("gl" #name));                         \
  if (!name) {                                                               \
    Log::error(std::string("OpenGL ES entry point missing: gl") + #name);    \
    ok = false;                                                              \
  }
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  g_loaded = ok;
  // Counts failed loads too, and unload() also raises it; a null loader does not.
  ++g_generation;
  return ok;
}

void unload() {
  g_loaded = false;
  ++g_generation;
}

bool available() { return g_loaded; }
unsigned generation() { return g_generation; }

}  // namespace eng::gl
