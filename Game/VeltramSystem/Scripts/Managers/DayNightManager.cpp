#include "Game/VeltramSystem/Scripts/Managers/DayNightManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/VeltramSystem/Scripts/AudioManager.h"
#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/Scripts/SoundManager.h"
#include "_Ads/AdsManager.h"
#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Store.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

DayNightManager* DayNightManager::Instance = nullptr;

namespace {

const eng::OperationRegistrar<DayNightManager> kClockOps{
    {"Sleep", &DayNightManager::Sleep},
    {"Refresh", &DayNightManager::Refresh},
    {"SetDayManually", &DayNightManager::SetDayManually},
    {"SetNightManually", &DayNightManager::SetNightManually},
    {"ResumeAutoCycle", &DayNightManager::ResumeAutoCycle},
};

constexpr float kNoon = DayNightManager::kSecondsPerDay / 2.0f;

glm::vec4 approach(const glm::vec4& from, const glm::vec4& to, float share) { return from + (to - from) * share; }

}  // namespace

std::string DayNightManager::ClockText(float seconds) {
  if (!std::isfinite(seconds)) seconds = 0.0f;
  // Whole seconds modulo a day: 86 400 and past it read as the next day's time, never as text
  // with a day part that the two-part display would mangle.
  long long whole = static_cast<long long>(std::floor(std::clamp(seconds, -1e9f, 1e9f)));
  long long s = ((whole % 86400) + 86400) % 86400;
  char text[8];
  std::snprintf(text, sizeof text, "%02lld:%02lld", s / 3600, (s / 60) % 60);
  return text;
}

float DayNightManager::SunIntensity(float seconds) {
  float fromNoon = 1.0f + std::fabs(kNoon - seconds) / kNoon;
  // Below zero between 21:36 and 02:24: no light rather than a light that darkens.
  return std::max(0.0f, 1.8f - fromNoon);
}

bool DayNightManager::isNightTime() const { return time < sunRiseHour * 3600.0f || time > sunSetHour * 3600.0f; }

void DayNightManager::Awake() {
  publishInstance(Instance);
}

void DayNightManager::Start() {
  if (skyboxMaterial) {
    skyboxMaterial->setFloat("_Exposure", 1.0f);
    skyTintDay_ = skyboxMaterial->getColor("_SkyTint");
    horizonDay_ = skyboxMaterial->getColor("_HorizonColor");
    cloudsDay_ = skyboxMaterial->getFloat("_CloudCover");
  }
  auto& rs = eng::RenderSettings::of(scene());
  rs.ambientIntensity = 1.0f;
  ambient_ = rs.ambientLight;
  time = sunRiseHour / 24.0f * kSecondsPerDay;
  eng::Store& store = eng::Store::global();
  day = store.hasKey(SaveKeys::Day) ? store.getInt(SaveKeys::Day) : 1;
  showDay();
  holdTimeFor(store.getInt(SaveKeys::Weather, 0));
}

bool DayNightManager::holdTimeFor(int weather) {
  // 0 a fixed day (just after sunrise), 1 a fixed night (just after sunset); others run the cycle.
  if (weather != 0 && weather != 1) return false;
  useManualTime = true;
  time = (weather == 0 ? sunRiseHour : sunSetHour) * 3600.0f + 1.0f;
  return true;
}

void DayNightManager::Update() { ChangeTime(); }

void DayNightManager::ChangeTime() {
  const float dt = eng::Time::deltaTime();
  if (!useManualTime) time += dt * float(speed);
  if (time > kSecondsPerDay) {
    time = 0.0f;
    ++day;
    showDay();
    eng::Store::global().setInt(SaveKeys::Day, day);
    eng::Store::global().flush();
  }

  const std::string text = ClockText(time);
  hour = std::stoi(text.substr(0, 2));
  minutes = std::stoi(text.substr(3, 2));
  if (eng::Text* t = timetext.get()) t->setText(text);

  intensity = 1.0f + std::fabs(kNoon - time) / kNoon;
  const float sunIntensity = SunIntensity(time);
  if (eng::Light* sun = Sun.get()) sun->intensity = sunIntensity;
  placeSun();
  if (eng::Light* sun = Sun.get()) sun->intensity *= 1.0f - 0.65f * std::clamp(overcast, 0.0f, 1.0f);
  tintSky();

  auto& rs = eng::RenderSettings::of(scene());
  if (auto& sky = rs.skybox) sky->setFloat("_Rotation", sky->getFloat("_Rotation") + dt * 0.5f);

  const bool night = isNightTime();
  if (skyboxMaterial) {
    float e = skyboxMaterial->getFloat("_Exposure");
    float goal = night ? sunIntensity : 1.0f;
    skyboxMaterial->setFloat("_Exposure", e + (goal - e) * 0.02f);
  }
  // The night drifts toward its own colour; the day back to the scene's daylight ambient.
  rs.ambientLight = approach(rs.ambientLight, night ? ambienceColorNight : ambient_, 0.02f);
  if (night != isDark) applyLook(night);
}

void DayNightManager::placeSun() {
  eng::Light* sun = Sun.get();
  if (!moveSun || !sun) return;
  // East at sunrise, high in the south at noon, west at sunset; below the horizon it keeps a low
  // moon-like angle so that night shadows still fall somewhere sensible.
  const float dayLength = std::max(1.0f, (sunSetHour - sunRiseHour) * 3600.0f);
  const float f = std::clamp((time - sunRiseHour * 3600.0f) / dayLength, 0.0f, 1.0f);
  const float elevation = isNightTime() ? 35.0f : 8.0f + 60.0f * std::sin(f * glm::pi<float>());
  const float azimuth = -100.0f + 200.0f * f;
  eng::Transform& t = SunTransform ? SunTransform->transform() : sun->transform();
  t.setEulerAngles({elevation, azimuth, 0.0f});
  // Warm and low at the ends of the day, white at noon, a cold moonlight at night.
  const float warmth = 1.0f - std::sin(f * glm::pi<float>());
  glm::vec3 c = isNightTime() ? glm::vec3(0.55f, 0.62f, 0.85f)
                              : glm::mix(glm::vec3(1.0f, 0.97f, 0.9f), glm::vec3(1.0f, 0.62f, 0.36f), warmth * warmth);
  sun->color = {c, 1.0f};
  // Night: a faint moon instead of no light at all (the formula's own intensity is 0 by then).
  if (isNightTime()) sun->intensity = std::max(sun->intensity, 0.12f);
}

float DayNightManager::twilight() const {
  // Dawn glows in the last hour before sunrise and is gone at sunrise, so the fixed day (just
  // after sunrise) is plain daylight; dusk glows from an hour and a quarter before sunset to a
  // quarter after it.
  auto peak = [this](float centre, float halfWidth) {
    return std::clamp(1.0f - std::fabs(time - centre) / halfWidth, 0.0f, 1.0f);
  };
  const float rise = sunRiseHour * 3600.0f, set = sunSetHour * 3600.0f;
  return std::max(peak(rise - 1800.0f, 1800.0f), peak(set - 1800.0f, 2700.0f));
}

void DayNightManager::tintSky() {
  if (!moveSun || !skyboxMaterial) return;
  // The fog takes the sky's horizon, so the haze turns warm with it.
  float w = twilight();
  w = w * w * (3.0f - 2.0f * w);
  const float grey = std::clamp(overcast, 0.0f, 1.0f);
  const glm::vec4 rainGrey{0.52f, 0.55f, 0.6f, 1.0f};
  skyboxMaterial->setColor("_HorizonColor", glm::mix(glm::mix(horizonDay_, horizonTwilight, w), rainGrey, grey));
  skyboxMaterial->setColor("_SkyTint", glm::mix(glm::mix(skyTintDay_, skyTintTwilight, w), rainGrey * 0.8f, grey));
  skyboxMaterial->setFloat("_CloudCover", cloudsDay_ + (0.95f - cloudsDay_) * grey);
}

// Street lamps on and windows lit at night; off and unlit by day. The callbacks hear of each turn.
void DayNightManager::applyLook(bool night) {
  for (auto& l : lights)
    if (eng::Object* o = l.get()) o->setActive(night);
  isDark = night;
  if (night) {
    ++sunsetEvents;
    EventToInvokeWhenSunSet.invoke();
  } else {
    ++sunriseEvents;
    EventToInvokeWhenSunRise.invoke();
  }
  if (buildingAMaterial) buildingAMaterial->setTexture("_EmissionMap", night ? buildingATextureNight : buildingATextureDay);
  for (auto [mat, tex] : {std::pair{buildingBMaterial, buildingBTextureNight}, std::pair{propsBMaterial, propsBTextureNight}}) {
    if (!mat) continue;
    if (night) mat->enableKeyword("_EMISSION");
    else mat->disableKeyword("_EMISSION");
    mat->setTexture("_EmissionMap", night ? tex : nullptr);
    mat->setColor("_EmissionColor", night ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 1));
  }
}

void DayNightManager::Sleep() {
  if (GameCanvas_Controller* hud = GameCanvas_Controller::instance) hud->startSequence(hud->SleepingEffect());
  // Gone to bed after midnight: the same day's sunrise; before it, the next day's.
  if (!(time > 0.0f && time < sunRiseHour * 3600.0f)) ++day;
  eng::Store::global().setInt(SaveKeys::Day, day);
  eng::Store::global().flush();
  if (AudioManager* audio = AudioManager::instance) audio->Play_Healing();
  time = sunRiseHour * 3600.0f;
  showDay();
}

void DayNightManager::Refresh() { showDay(); }

void DayNightManager::showDay() {
  if (eng::Text* t = daytext.get()) t->setText("DAY " + std::to_string(day));
}

void DayNightManager::SetDayManually() { applyManualTarget(0); }
void DayNightManager::SetNightManually() { applyManualTarget(1); }
void DayNightManager::ResumeAutoCycle() { applyManualTarget(3); }

void DayNightManager::applyManualTarget(int weather) {
  eng::Store& store = eng::Store::global();
  // Once the tutorial is over, a change of mode costs a rewarded ad; the mode already chosen
  // costs nothing and does nothing.
  if (store.getInt(SaveKeys::Tutorial, 0) == 1) {
    if (store.getInt(SaveKeys::Weather, 0) == weather) return;
    PlayMenuClick();
    AdsManager::Instance()->ShowRewardBasedVideo(
        [this, weather](AdsResult result) {
          if (result == AdsResult::Finished) setManualMode(weather);
        },
        this);
    return;
  }
  PlayMenuClick();
  setManualMode(weather);
}

void DayNightManager::setManualMode(int weather) {
  eng::Store::global().setInt(SaveKeys::Weather, weather);  // not flushed: the next flush keeps it
  if (!holdTimeFor(weather)) useManualTime = false;
}

}  // namespace VeltramSystem
