#include "app/demo/DemoOverlay.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Texture.h"

namespace demo {

void Overlay::drawOverlay(eng::Batch2D& batch, int w, int h) {
  float s = float(h) / 1080.0f;  // laid out for 1080 lines
  float t = eng::Time::time();
  // Top-left panel with a health-style bar that fills and drains.
  eng::Rect panel{24 * s, float(h) - 124 * s, 420 * s, 100 * s};
  batch.quad(panel, {0.05f, 0.07f, 0.1f, 0.55f});
  eng::Rect bar{panel.x + 20 * s, panel.y + 56 * s, 380 * s, 24 * s};
  batch.quad(bar, {0.15f, 0.02f, 0.02f, 0.8f});
  float fill = 0.55f + 0.45f * std::sin(t * 0.8f);
  batch.quad({bar.x, bar.y, bar.width * fill, bar.height}, {0.85f, 0.15f, 0.12f, 0.95f});
  // A second bar made of segments, cut by a clip rectangle that slides.
  eng::Rect strip{panel.x + 20 * s, panel.y + 18 * s, 380 * s, 20 * s};
  batch.pushClip({strip.x, strip.y, strip.width * (0.5f + 0.5f * std::cos(t * 0.6f)), strip.height});
  for (int i = 0; i < 19; ++i)
    batch.quad({strip.x + float(i) * 20 * s, strip.y, 16 * s, strip.height}, {0.2f, 0.7f, 1.0f, 0.9f});
  batch.popClip();
  // Radar picture, bottom-left, framed.
  if (radar) {
    float side = 220 * s;
    eng::Rect frame{24 * s, 24 * s, side + 8 * s, side + 8 * s};
    batch.quad(frame, {0.9f, 0.9f, 0.9f, 0.85f});
    batch.quad({frame.x + 4 * s, frame.y + 4 * s, side, side}, {1, 1, 1, 1}, radar.get());
    // The camera's position marker in the middle, turned to look like an arrow.
    glm::vec2 c{frame.x + 4 * s + side * 0.5f, frame.y + 4 * s + side * 0.5f};
    batch.rotatedQuad({c.x - 6 * s, c.y - 6 * s, 12 * s, 12 * s}, c, 45.0f, {1.0f, 0.85f, 0.1f, 1});
  }
  (void)w;
}

}  // namespace demo
