#include "engine/platform/Platform.h"

namespace eng {
namespace {
bool g_touch = false;
bool g_headless = false;
}  // namespace

bool Platform::touchScheme() { return g_touch; }
void Platform::setTouchScheme(bool on) { g_touch = on; }
bool Platform::headless() { return g_headless; }
void Platform::setHeadless(bool on) { g_headless = on; }

}  // namespace eng
