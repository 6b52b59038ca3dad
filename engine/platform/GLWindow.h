#pragma once
// An SDL window with an OpenGL ES 3.0 context (Mesa's desktop drivers give ES too), and the
// renderer brought up on it. The offscreen video driver gives the same without a display.
#include <string>

struct SDL_Window;

namespace eng {

class Renderer;

class GLWindow {
public:
  GLWindow() = default;
  ~GLWindow();
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  // Opens the window and context and starts `renderer` on it. False (logged) when any step fails;
  // nothing is left open then.
  bool open(const std::string& title, int width, int height, bool resizable, bool fullscreen, Renderer& renderer);
  void close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_; }
  // Size of the drawable in pixels (the window's size times its pixel density).
  void drawableSize(int& width, int& height) const;
  void windowSize(int& width, int& height) const;
  void swap();
  bool setVsync(bool on);

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng
