#pragma once
// The part of the screen the game's canvases lay out in. Overlays drawn above the game (an ad
// network's docked banner) reserve strips along the screen's edges, and spots over the rest that
// controls keep clear of (a rectangle ad, see KeepClear). Whoever draws such an overlay registers
// a reserver; canvases ask at every layout, so a banner that shows or hides moves the layout in
// the same frame. The reservers belong to the App: a new App starts with none.
#include <functional>
#include <vector>

#include "engine/render/Batch2D.h"

namespace eng {

// Pixels taken from each edge of the screen.
struct ScreenInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
};

struct Reservation {
  ScreenInsets strips;
  std::vector<Rect> spots;  // screen pixels
};

class SafeArea {
public:
  using Reserver = std::function<Reservation()>;
  // Returns an id for removeReserver.
  static int addReserver(Reserver reserver);
  static void removeReserver(int id);

  // The widest strip any reserver takes at each edge; never more than a third of the screen's
  // side at one edge, so a faulty reservation cannot squeeze the game to nothing.
  static ScreenInsets insets();
  // The screen less the insets (pixels, origin bottom-left).
  static Rect rect();
  // Every reserver's spots.
  static std::vector<Rect> spots();
};

// Whether two rectangles share more than an edge.
bool overlaps(const Rect& a, const Rect& b);

}  // namespace eng
