/*
 * Keeps one process-wide size in two plain ints: a valid setSize shows at the next read, and one
 * bad side rejects both.
 */
#include "engine/render/Screen.h"

namespace eng {
namespace {
int g_width = 1920;
int g_height = 1080;
constexpr int kMaxSide = 16384;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::setSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return;
  g_width = width;
  g_height = height;
}

void Screen::reset() {
  g_width = 1920;
  g_height = 1080;
}

}  // namespace eng
