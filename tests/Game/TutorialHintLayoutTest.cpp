// The first game's hint bubbles on a phone's touch HUD: at every step of the tour, at the phones'
// landscape sizes and under the top banners, the bubble stands beside its own button and keeps a
// clear gap from every other button shown (the aim hint used to touch the camera-angle button).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/Tutorial.h"
#include "MenuFixture.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "scenes/HeroRig.h"
#include "scenes/Hud.h"
#include "scenes/TutorialSetup.h"

namespace gametest {
namespace {

struct Size {
  int w, h;
};
const Size kPhones[] = {{2400, 1080}, {1600, 720}, {1334, 750}, {2340, 1080}, {1280, 720}};

// Screen pixels the bubble keeps from any other button: most of the bubble's own 8-unit gap at the
// canvas scale, so touching (or a sliver apart) fails.
constexpr float kMinGapUnits = 6.0f;

eng::Rect drawn(eng::Object& control) {
  eng::Rect r = control.getComponent<eng::RectTransform>()->screenRect();
  if (eng::Object* caption = control.find("Text"))
    if (auto* t = caption->getComponent<eng::Text>(); t && !t->text().empty()) {
      eng::Rect c = caption->getComponent<eng::RectTransform>()->screenRect();
      float x0 = std::min(r.x, c.x), y0 = std::min(r.y, c.y);
      float x1 = std::max(r.x + r.width, c.x + c.width), y1 = std::max(r.y + r.height, c.y + c.height);
      r = {x0, y0, x1 - x0, y1 - y0};
    }
  return r;
}

// By name, hidden ones too.
eng::Object* anyObject(const std::string& n) {
  for (const auto& o : eng::World::current().objects())
    if (o->name() == n && !o->isDestroying()) return o.get();
  return nullptr;
}

eng::Rect grown(const eng::Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

struct TutorialHintLayoutTest : MenuFixture {
  ~TutorialHintLayoutTest() override { eng::Screen::reset(); }

  Tutorial* buildTouchHud() {
    load([](eng::Scene& s) {
      Scenes::BuildGameManager(s, VeltramSystem::ControllerType::Mobile);
      Scenes::BuildHud(s, VeltramSystem::ControllerType::Mobile);
      Scenes::AddTutorial(s);
    });
    step();
    for (const auto& o : eng::World::current().objects())
      if (auto* t = o->getComponent<Tutorial>()) return t;
    return nullptr;
  }

  // What is wrong with the shown bubble of step `i`: its own button covered, a neighbour touched.
  std::vector<std::string> faults(Tutorial& tutorial, size_t i) {
    std::vector<std::string> found;
    eng::Button* own = tutorial.uiButton[i].get();
    if (!own || !own->object().activeInHierarchy()) return found;
    eng::Object* bubble = own->object().child(0);
    if (!bubble->activeInHierarchy()) {
      found.push_back("no hint shown for " + own->object().name());
      return found;
    }
    eng::Canvas* canvas = bubble->getComponent<eng::RectTransform>()->canvas();
    const eng::Rect b = bubble->getComponent<eng::RectTransform>()->screenRect();
    if (eng::overlaps(b, drawn(own->object()))) found.push_back(own->object().name() + "'s hint lies over it");
    const eng::Rect clearance = grown(b, kMinGapUnits * canvas->scaleFactor());
    for (eng::Button* other : canvas->object().getComponentsInChildren<eng::Button>())
      if (other != own && other->isActiveAndEnabled() && eng::overlaps(clearance, drawn(other->object())))
        found.push_back(own->object().name() + "'s hint touches " + other->object().name());
    return found;
  }
};

TEST_F(TutorialHintLayoutTest, EveryStepsHintStandsClearOfTheOtherButtonsOnPhones) {
  store().setString(SaveKeys::LastClaimTime_UTC,
                    PhoneServices::ToRoundTrip(PhoneServices::UtcNow() - std::chrono::hours(1)));
  startAds();
  for (bool banners : {false, true})
    for (bool nearSomething : {false, true})  // the interaction button shown too
    for (Size size : kPhones) {
      eng::Screen::setSize(size.w, size.h);
      Tutorial* tutorial = buildTouchHud();
      ASSERT_NE(tutorial, nullptr);
      AdsManager* ads = AdsManager::Instance();
      ads->HideAllBannerAds();
      if (banners) {
        ads->ShowBannerTop();
        ads->ShowAdaptiveBannerTop();
      }
      anyObject("Button_Interact")->setActive(nearSomething);
      step(2);
      const std::string at = std::to_string(size.w) + "x" + std::to_string(size.h) + (banners ? " under banners" : "") +
                             (nearSomething ? " with the interaction button" : "");
      // The tour's order: jump (6), then 0 … 5; the map's close button shows with the big map.
      for (int i : {6, 0, 1, 2, 3, 4, 5}) {
        if (i != Tutorial::kFirstStep) tutorial->Click_Button(i);
        if (i == 4 || i == 5) anyObject("Panel_BigMap")->setActive(i == 4);
        step(2);  // laid out in LateUpdate
        for (const std::string& f : faults(*tutorial, size_t(i))) ADD_FAILURE() << f << " at " << at;
      }
    }
}

}  // namespace
}  // namespace gametest
