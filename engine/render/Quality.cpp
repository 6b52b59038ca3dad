#include "engine/render/Quality.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"

namespace eng {

const std::vector<QualityLevel>& Quality::levels() {
  static const std::vector<QualityLevel> l = {
      // Each level a visible step: Low has no shadows and the least detail; Medium has the sun's
      // shadows near the camera on a smaller map and details to middle distance; High all.
      {"Low", 0.6f, false, 0, 0.0f, 200.0f, 2, 0.35f, 0.0f},
      {"Medium", 0.8f, true, 1024, 50.0f, 320.0f, 4, 0.5f, 30.0f},
      {"High", 1.0f, true, 2048, 90.0f, 800.0f, 8, 1.0f, -1.0f},
  };
  return l;
}

int Quality::count() { return int(levels().size()); }

std::vector<std::string> Quality::names() {
  std::vector<std::string> n;
  for (auto& l : levels()) n.push_back(l.name);
  return n;
}

int Quality::clampIndex(int index) { return std::clamp(index, 0, count() - 1); }

int Quality::currentIndex() { return App::exists() ? clampIndex(App::current().qualityLevel) : count() - 1; }

const QualityLevel& Quality::current() { return levels()[size_t(currentIndex())]; }

void Quality::setLevel(int index) {
  if (App::exists()) App::current().qualityLevel = clampIndex(index);
}

namespace {
float g_resolutionMultiplier = 1.0f;
}

void Quality::setResolutionMultiplier(float multiplier) {
  g_resolutionMultiplier = std::isfinite(multiplier) ? std::clamp(multiplier, 0.5f, 1.0f) : 1.0f;
}

float Quality::resolutionMultiplier() { return g_resolutionMultiplier; }

}  // namespace eng
