// No ad ever lies over a control: for every screen of the game, every ad shape that can show over
// it and the phone and desktop aspects, each press meant for a control (a point of it that the
// UI's own hit test gives to it with the ads away) still reaches it with the ads shown, and no
// control lies over another.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Game/SaveKeys/SaveKeys.h"
#include "MenuFixture.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/HeroRig.h"
#include "scenes/Hud.h"
#include "scenes/TurnPhoneCover.h"

namespace gametest {
namespace {

enum class Ads { Strips, Rectangle, Both };
const char* name(Ads a) { return a == Ads::Strips ? "banners" : a == Ads::Rectangle ? "rectangle" : "banners+rectangle"; }

struct Size {
  int w, h;
};
// 16:9 desktop and phone, 19.5:9 and 22:9 phones, 4:3 tablets and the smallest window.
const Size kSizes[] = {{1920, 1080}, {1280, 720}, {2340, 1080}, {3200, 1440}, {1024, 768}, {1600, 1200}, {800, 600}};

struct Screen {
  const char* scene;  // a built scene, or "Hud:touch" / "Hud:keyboard"
  std::vector<const char*> show, hide;
  std::vector<Ads> ads;  // the shapes that can show over it
};

const std::vector<Ads> kStrips{Ads::Strips};
const std::vector<Ads> kAll{Ads::Strips, Ads::Rectangle, Ads::Both};

const Screen kScreens[] = {
    // The HUD while playing, on foot and riding, and the panels over it.
    {"Hud:touch", {}, {}, kStrips},
    {"Hud:keyboard", {}, {}, kStrips},
    {"Hud:touch", {"VehiclePanel", "Button_Interact"}, {"CharacterPanel"}, kStrips},
    {"Hud:touch", {"HelicopterPanel"}, {}, kStrips},
    {"Hud:touch", {"AeroplanePanel"}, {}, kStrips},
    {"Hud:touch", {"Panel_BigMap"}, {}, kStrips},
    {"Hud:touch", {"Panel_Speech", "Panel_Objective_Warning", "InteractionText"}, {}, kStrips},
    {"Hud:keyboard", {"Panel_Speech", "Panel_Objective_Warning", "InteractionText"}, {}, kStrips},
    {"Hud:touch", {"Panel_Inventory"}, {}, kStrips},
    {"Hud:touch", {"Panel_Pause"}, {"Panel_Map"}, kAll},
    {"Hud:keyboard", {"Panel_Pause"}, {"Panel_Map"}, kAll},
    {"Hud:touch", {"Panel_Settings"}, {"Panel_Map"}, kAll},
    {"Hud:touch", {"Panel_Pause", "Panel_Menu"}, {"Panel_Map"}, kAll},
    {"Hud:touch", {"Panel_GameOver"}, {"Panel_Map"}, kAll},
    {"Hud:touch", {"Panel_ObjectiveDone"}, {}, kAll},
    {"Hud:keyboard", {"Panel_ObjectiveDone"}, {}, kAll},
    // The menus.
    {"MainMenu", {}, {}, kStrips},
    {"MainMenu", {"Panel_Settings"}, {"Panel_MainMenu"}, kAll},
    {"MainMenu", {"Panel_Settings", "Panel_MoreSettings"}, {"Panel_MainMenu"}, kAll},
    {"MainMenu", {"Panel_Exit"}, {"Panel_MainMenu"}, kAll},
    {"MainMenu", {"Panel_Error"}, {}, kAll},
    {"MainMenu", {"popupPanel"}, {}, kAll},
    {"MainMenu", {"rewardDoublePanel"}, {}, kAll},
    {"Profile", {"Panel_0"}, {}, kAll},
    {"Profile", {"Panel_1"}, {"Panel_0"}, kAll},
    {"Profile", {"Panel_2"}, {"Panel_0"}, kAll},
    {"Profile", {"Panel_3"}, {"Panel_0"}, kAll},
    {"Profile", {"Panel_5"}, {"Panel_0"}, kAll},
    {"Menu", {}, {}, kStrips},
    {"Menu", {"Panel_1"}, {"Panel_0"}, kAll},
    {"Menu", {"Panel_2"}, {"Panel_0"}, kAll},
    {"Menu", {"Panel_3"}, {"Panel_0"}, kAll},
    {"Garage", {}, {}, kStrips},
    {"Garage", {"Panel_1"}, {"Panel_0"}, kAll},
    {"Garage", {"Panel_2"}, {"Panel_0"}, kAll},
    {"Garage", {"Panel_3"}, {"Panel_0"}, kAll},
    {"Modes", {}, {}, kStrips},
    {"Levels", {}, {}, kStrips},
    {"Levels", {"weatherPanel"}, {}, kAll},
};

// Points off the screen are no press at all.
bool inside(glm::vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < eng::Screen::width() && p.y < eng::Screen::height(); }

struct AdLayoutTest : MenuFixture {
  ~AdLayoutTest() override { eng::Screen::reset(); }

  eng::Object* anyObject(const std::string& n) const {
    for (const auto& o : eng::World::current().objects())
      if (o->name() == n && !o->isDestroying()) return o.get();
    return nullptr;
  }

  void openScreen(const Screen& s) {
    std::string scene = s.scene;
    if (scene.rfind("Hud:", 0) == 0) {
      bool touch = scene == "Hud:touch";
      auto scheme = touch ? VeltramSystem::ControllerType::Mobile : VeltramSystem::ControllerType::KeyboardMouse;
      load([scheme](eng::Scene& sc) {
        Scenes::BuildGameManager(sc, scheme);
        Scenes::BuildHud(sc, scheme);
      });
      step();
    } else {
      open(scene);
    }
    for (const char* n : s.hide)
      if (eng::Object* o = anyObject(n)) o->setActive(false);
    for (const char* n : s.show) {
      eng::Object* o = anyObject(n);
      ASSERT_NE(o, nullptr) << n;
      o->setActive(true);
    }
  }

  void showAds(Ads a) {
    AdsManager* ads = AdsManager::Instance();
    ads->HideAllBannerAds();
    if (a != Ads::Rectangle) {
      ads->ShowBannerTop();
      ads->ShowAdaptiveBannerTop();
    }
    if (a != Ads::Strips) ads->ShowBannerRectangle();
  }

  // Names of the controls that a press meant for them no longer reaches with the ads shown.
  std::vector<std::string> coveredControls() {
    eng::Object* overlay = anyObject("ServicesOverlay");
    std::vector<std::string> covered;
    int reachable = 0;
    for (const auto& o : eng::World::current().objects()) {
      if (o->isDestroying() || !o->activeInHierarchy()) continue;
      auto* sel = o->getComponent<eng::Selectable>();
      auto* rt = o->getComponent<eng::RectTransform>();
      if (!sel || !rt || !sel->isActiveAndEnabled() || !sel->interactable()) continue;
      if (overlay && o->transform().isChildOf(&overlay->transform())) continue;  // the ads' own buttons
      eng::Rect r = rt->screenRect();
      std::vector<glm::vec2> points;
      for (float fx : {1.0f / 6, 0.5f, 5.0f / 6})
        for (float fy : {1.0f / 6, 0.5f, 5.0f / 6})
          if (glm::vec2 p{r.x + r.width * fx, r.y + r.height * fy}; inside(p)) points.push_back(p);
      // Where presses go with the ads away: a control that takes none is not on this screen.
      if (overlay) overlay->setActive(false);
      std::vector<eng::Object*> meant;
      for (glm::vec2 p : points) meant.push_back(eng::Ui::receiverAt(p));
      if (overlay) overlay->setActive(true);
      if (std::find(meant.begin(), meant.end(), o.get()) == meant.end()) continue;
      for (size_t i = 0; i < points.size(); ++i) {
        eng::Object* other = meant[i];
        if (other == o.get()) {
          ++reachable;
          if (eng::Ui::receiverAt(points[i]) == o.get()) continue;
          covered.push_back(o->name());
          break;
        }
        // Another control of the same screen lying over part of this one is a fault too.
        if (other && other->getComponent<eng::Selectable>() && !other->transform().isChildOf(&o->transform()) &&
            !o->transform().isChildOf(&other->transform())) {
          covered.push_back(o->name() + " (under " + other->name() + ")");
          break;
        }
      }
    }
    EXPECT_GT(reachable, 0) << "no control reachable at all";
    // The headings of the cards and title bars read whole: inside the safe area, under no ad (the
    // title art of a screen behind a dialog is no heading of it).
    eng::Rect safe = eng::SafeArea::rect();
    for (const auto& o : eng::World::current().objects()) {
      if (o->isDestroying() || !o->activeInHierarchy() || (o->name() != "Title" && o->name() != "ScreenTitle") ||
          (o->parent() && o->parent()->name() == "TitleArt"))
        continue;
      eng::Rect t = o->getComponent<eng::RectTransform>()->screenRect();
      bool inside = t.x >= safe.x - 0.5f && t.y >= safe.y - 0.5f && t.x + t.width <= safe.x + safe.width + 0.5f &&
                    t.y + t.height <= safe.y + safe.height + 0.5f;
      bool underAd = false;
      for (const eng::Rect& spot : eng::SafeArea::spots()) underAd = underAd || eng::overlaps(t, spot);
      if (!inside || underAd) covered.push_back("heading " + o->getComponent<eng::Text>()->text());
    }
    // Nothing of a game canvas pokes above or below what the strips leave (where a banner would
    // hide it).
    for (const auto& o : eng::World::current().objects()) {
      auto* g = o->getComponent<eng::Graphic>();
      if (o->isDestroying() || !o->activeInHierarchy() || !g || g->color.a <= 0.0f) continue;
      if (overlay && o->transform().isChildOf(&overlay->transform())) continue;
      eng::Canvas* c = o->getComponent<eng::RectTransform>()->canvas();
      if (!c || !c->honoursSafeArea) continue;
      eng::Rect t = o->getComponent<eng::RectTransform>()->screenRect();
      if (t.y < safe.y - 1.0f || t.y + t.height > safe.y + safe.height + 1.0f) covered.push_back("outside: " + o->name());
    }
    return covered;
  }
};

TEST_F(AdLayoutTest, NoAdLiesOverAControlOfAnyScreenAtAnyAspect) {
  store().setString(SaveKeys::Name, "Ann");
  store().setString(SaveKeys::LastClaimTime_UTC,
                    PhoneServices::ToRoundTrip(PhoneServices::UtcNow() - std::chrono::hours(1)));
  startAds();
  stepSeconds(0.2f);  // the banners answer their loads
  for (const Screen& s : kScreens)
    for (Ads a : s.ads)
      for (Size size : kSizes) {
        eng::Screen::setSize(size.w, size.h);
        openScreen(s);
        showAds(a);
        step(2);  // the banners are laid out, the cards step aside
        std::string what = std::string(s.scene) + (s.show.empty() ? "" : std::string(" ") + s.show.back()) + " under " +
                           name(a) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        // The ads are really there.
        ASSERT_EQ(eng::SafeArea::insets().top > 0, a != Ads::Rectangle) << what;
        ASSERT_EQ(eng::SafeArea::spots().size(), a == Ads::Strips ? 0u : 1u) << what;
        for (const std::string& c : coveredControls()) ADD_FAILURE() << c << " covered: " << what;
      }
}

// Held upright, a phone shows only the message to turn it: over every scene and its ads, taking
// every press; turned back, the game is there again as it was.
TEST_F(AdLayoutTest, APortraitScreenShowsOnlyTheTurnYourPhoneMessage) {
  store().setString(SaveKeys::Name, "Ann");
  store().setString(SaveKeys::LastClaimTime_UTC,
                    PhoneServices::ToRoundTrip(PhoneServices::UtcNow() - std::chrono::hours(1)));
  startAds();
  for (const char* scene : {"Hud:touch", "MainMenu"}) {
    SCOPED_TRACE(scene);
    openScreen({scene, {}, {}, kStrips});
    showAds(Ads::Both);
    const char* control = std::string(scene) == "MainMenu" ? "Click_Settings" : "Button_Jump";
    for (Size size : {Size{1080, 2340}, Size{600, 800}, Size{2340, 1080}}) {
      eng::Screen::setSize(size.w, size.h);
      step(2);
      const bool portrait = size.h > size.w;
      EXPECT_EQ(Scenes::TurnPhoneCover::install().shown(), portrait) << size.w << "x" << size.h;
      eng::Graphic* top = eng::Ui::raycast({size.w * 0.5f, size.h * 0.5f});
      EXPECT_EQ(top && top->object().name() == "Backdrop" && top->object().parent()->name() == "TurnPhoneCover", portrait);
      EXPECT_EQ(eng::Ui::tap(control), !portrait) << control << " " << size.w << "x" << size.h;
    }
  }
}

// The crosshair marks where the camera looks (the shots go there) even when a banner moves the
// HUD's layout down.
TEST_F(AdLayoutTest, TheCrosshairStaysAtTheMiddleOfTheScreenUnderABanner) {
  startAds();
  openScreen({"Hud:touch", {}, {}, kStrips});
  for (Size size : {Size{2340, 1080}, Size{1280, 720}}) {
    eng::Screen::setSize(size.w, size.h);
    showAds(Ads::Strips);
    step(2);
    ASSERT_GT(eng::SafeArea::insets().top, 0.0f);
    eng::Object* crosshair = anyObject("Crosshair");
    crosshair->setActive(false);
    crosshair->setActive(true);  // as the camera starts aiming
    glm::vec2 at = crosshair->getComponent<eng::RectTransform>()->screenCenter();
    EXPECT_NEAR(at.x, size.w * 0.5f, 0.5f);
    EXPECT_NEAR(at.y, size.h * 0.5f, 0.5f);
  }
}

}  // namespace
}  // namespace gametest
