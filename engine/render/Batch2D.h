#pragma once
// Screen-space 2D geometry for the UI and overlays: textured, coloured triangles in pixels,
// origin at the bottom-left of the screen, y up (the same convention as mouse and touch input).
// Widgets append triangles; the renderer draws them in order after the 3D scene, batching runs
// that share a texture and clip rectangle. Headless, the batch only collects (tests can read it).
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Texture;

struct Vertex2D {
  glm::vec2 position;  // pixels
  glm::vec2 uv;
  glm::vec4 color;     // multiplies the texture (straight alpha)
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Batch2D {
public:
  struct Run {
    const Texture* texture;  // null: plain colour
    Rect clip;               // width <= 0: no clipping
    size_t first, count;     // range of vertices (triangles: count % 3 == 0)
  };

  void clear() {
    vertices_.clear();
    runs_.clear();
    clips_.clear();
  }
  // Triangles (three vertices each) drawn with `texture` (null for plain colour).
  void triangles(const Vertex2D* v, size_t count, const Texture* texture);
  // An axis-aligned quad; uv = (u0, v0, u1, v1) with v0 at the bottom edge.
  void quad(const Rect& r, const glm::vec4& color, const Texture* texture = nullptr,
            const glm::vec4& uv = {0, 0, 1, 1});
  // Nested clip rectangles (intersected); widgets outside are cut.
  void pushClip(const Rect& r);
  void popClip();

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<Run>& runs() const { return runs_; }

  // Draw calls the renderer would issue for this batch (one per run).
  size_t runCount() const { return runs_.size(); }
  // Rotated quad: the square `r` turned by `degrees` about `pivot` (positive turns clockwise on
  // screen, as overlay code that measures angles with y down expects).
  void rotatedQuad(const Rect& r, glm::vec2 pivot, float degrees, const glm::vec4& color,
                   const Texture* texture = nullptr, const glm::vec4& uv = {0, 0, 1, 1});

private:
  struct Clip {
    Rect rect;
    bool empty;  // nested clips that do not overlap: nothing inside is drawn
  };
  Rect currentClip() const { return clips_.empty() ? Rect{} : clips_.back().rect; }
  bool clippedAway() const { return !clips_.empty() && clips_.back().empty; }
  std::vector<Vertex2D> vertices_;
  std::vector<Run> runs_;
  std::vector<Clip> clips_;
};

// A scene system that draws into the 2D overlay (the UI does) derives from this too; the
// renderer calls it after the 3D pass, lowest overlayOrder first.
class Overlay2D {
public:
  virtual ~Overlay2D() = default;
  virtual void drawOverlay(Batch2D& batch, int screenWidth, int screenHeight) = 0;
  virtual int overlayOrder() const { return 0; }
};

}  // namespace eng
