/*
 * Brings up a window, an OpenGL ES 3.0 context and the renderer in that order, and takes them down
 * in reverse. Each member is set once its stage has succeeded, so close() undoes just what exists:
 * it serves a failed open(), a reopening and the destructor, and repeated calls do nothing. The
 * renderer is borrowed and must stay alive until close() has released it.
 */
#include "engine/platform/GLWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

GLWindow::~GLWindow() { close(); }

bool GLWindow::open(const std::string& title, int width, int height, bool resizable, bool fullscreen, Renderer& renderer) {
  close();
  // SDL keeps these attributes globally, so leftovers from an earlier window are cleared first.
  // They must be set before SDL_CreateWindow, which may pick the pixel format from them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    Log::error(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(window_);
  if (!ctx) {
    // Some drivers refuse a 24-bit depth buffer; 16 bits still draws the city.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    ctx = SDL_GL_CreateContext(window_);
  }
  if (!ctx) {
    Log::error(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    close();
    return false;
  }
  context_ = ctx;
  // The context must be current before initGL loads GL functions and uses them.
  SDL_GL_MakeCurrent(window_, ctx);
  if (!renderer.initGL(reinterpret_cast<gl::ProcLoader>(&SDL_GL_GetProcAddress))) {
    Log::error("the renderer cannot start on this OpenGL ES context");
    close();
    return false;
  }
  // Stored only after initGL succeeds, so close() on the failure path above does not call
  // releaseGL.
  renderer_ = &renderer;
  return true;
}

void GLWindow::close() {
  // GL objects belong to the context, so the renderer releases them before it is deleted.
  if (renderer_) {
    renderer_->releaseGL();
    renderer_ = nullptr;
  }
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

void GLWindow::drawableSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GLWindow::windowSize(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

void GLWindow::swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

bool GLWindow::setVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

}  // namespace eng
