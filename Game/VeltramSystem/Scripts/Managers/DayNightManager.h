#pragma once
// The scene's clock and lighting: seconds since midnight running `speed` times faster than game
// time, the day counter (stored as "Day"), the sun's intensity by the hour, the sky's exposure and
// turn, the ambient light, and the switch between the day and night looks at sunrise and sunset
// (street lamps, glowing windows, the scene's callbacks). The stored "Weather" fixes the clock at
// day or night or lets it run. The hero sleeps through it to the next sunrise.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Game/VeltramSystem/Scripts/SleepClock.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace eng {
class Light;
class Material;
class Object;
class Text;
class Texture;
class Transform;
}  // namespace eng

namespace VeltramSystem {

class DayNightManager : public eng::Component, public SleepClock {
public:
  static constexpr float kSecondsPerDay = 86400.0f;

  static DayNightManager* Instance;

  float time = 0.0f;  // seconds since midnight, 0 … 86 400
  eng::Ref<eng::Object> SunTransform;  // the object whose transform carries the sun
  eng::Ref<eng::Light> Sun;
  eng::Ref<eng::Text> timetext;
  eng::Ref<eng::Text> daytext;
  int day = 1;
  float intensity = 1.0f;  // 1 at noon, 2 at midnight
  glm::vec4 ambienceColorNight{0.16f, 0.19f, 0.30f, 1.0f};
  int speed = 128;  // game seconds of the clock per second of game time
  float sunRiseHour = 8.0f;
  float sunSetHour = 20.0f;
  std::shared_ptr<eng::Material> skyboxMaterial;
  bool isDark = false;
  std::vector<eng::Ref<eng::Object>> lights;
  eng::UiEvent<> EventToInvokeWhenSunRise;
  eng::UiEvent<> EventToInvokeWhenSunSet;
  bool useManualTime = false;
  std::shared_ptr<eng::Material> buildingAMaterial, buildingBMaterial, propsBMaterial;
  std::shared_ptr<eng::Texture> buildingATextureDay, buildingATextureNight, buildingBTextureNight, propsBTextureNight;
  int hour = 0, minutes = 0;

  // How the sun swings over the city through the day (beyond its intensity): its direction and
  // colour at each hour, and a warm sky around sunrise and sunset. Off for a scene that keeps a
  // fixed sun and sky.
  bool moveSun = true;
  glm::vec4 horizonTwilight{1.0f, 0.58f, 0.36f, 1.0f};
  // 0 clear … 1 a rainy sky (set by the weather): a dimmer sun and a grey, clouded sky.
  float overcast = 0.0f;
  glm::vec4 skyTintTwilight{0.38f, 0.36f, 0.62f, 1.0f};

  // Counts of the callback lists' invocations, for reports.
  int sunriseEvents = 0, sunsetEvents = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  float clockSeconds() const override { return time; }
  float sunRiseHours() const override { return sunRiseHour; }
  float sunSetHours() const override { return sunSetHour; }
  void sleepToSunrise() override { Sleep(); }

  void ChangeTime();
  void Sleep();
  void Refresh();
  void SetDayManually();
  void SetNightManually();
  void ResumeAutoCycle();

  // "hh:mm" of a clock time: whole seconds, modulo a day (so 86 400 reads 00:00).
  static std::string ClockText(float seconds);
  // The sun's intensity at a time of day: 1.8 − (1 + |noon − t| / 12 h), never below 0.
  static float SunIntensity(float seconds);
  bool isNightTime() const;

private:
  void applyManualTarget(int weather);
  void setManualMode(int weather);
  void showDay();
  void applyLook(bool night);
  // Holds the clock for a fixed day or night mode; false for the running cycle.
  bool holdTimeFor(int weather);
  void placeSun();
  void tintSky();
  float twilight() const;
  glm::vec4 ambient_{1.0f};
  glm::vec4 skyTintDay_{0.0f}, horizonDay_{0.0f};
  float cloudsDay_ = 0.0f;
};

}  // namespace VeltramSystem
