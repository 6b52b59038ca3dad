#pragma once
#include <glm/glm.hpp>

// The clock and the weather of a game scene: the DayNightManager on the scene's sun, sky, street
// lamps and city materials, the HUD's clock texts and manual-time buttons, and the
// WeatherManager with rain that follows the camera. Call after the HUD and the lamps exist.
namespace eng {
class Scene;
}

namespace Scenes {

struct DayNightSetup {
  float sunRiseHour = 8.0f;
  float sunSetHour = 20.0f;
  float weatherChangeInterval = 100.0f;
  glm::vec4 nightAmbience{0.16f, 0.19f, 0.30f, 1.0f};  // the clock's own default
};

void AddDayNight(eng::Scene& scene, const DayNightSetup& setup = {});

}  // namespace Scenes
