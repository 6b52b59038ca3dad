// The radar's marks: one icon per object, a horizontal range whatever the height, and the
// once-a-second clean-up of objects that have gone.
#include <gtest/gtest.h>

#include "Game/VeltramSystem/Scripts/MapSystem/RadarItem.h"
#include "Game/VeltramSystem/Scripts/MapSystem/RadarSystem.h"
#include "HudFixture.h"
#include "engine/ui/RectTransform.h"
#include "scenes/MapRadar.h"

namespace gametest {
namespace {

using VeltramSystem::RadarSystem;

// Builds the HUD scene with a radar and the marks a test asks for, and offers lookups by object
// name. Tests that concern gone objects index `TargetList` directly, because the lookup passes
// over entries without an object.
struct RadarTest : HudFixture {
  RadarSystem* radar = nullptr;
  void buildRadar(std::function<void(eng::Scene&)> marks) {
    buildWithHud(VeltramSystem::ControllerType::KeyboardMouse, [=](eng::Scene& s) {
      Scenes::AddMapAndRadar(s);
      marks(s);
    });
    // Read again after each build, since a test may build a second scene with a radar of its own.
    // The two frames that follow let the radar run before anything is checked.
    radar = RadarSystem::Instance;
    step(2);
  }
  // The object is put in place before it gets its radar item, and is returned so that a test can
  // register it again or remove it.
  eng::Object* mark(eng::Scene& s, const char* name, glm::vec3 at) {
    eng::Object* o = s.createObject(name);
    o->transform().setPosition(at);
    Scenes::AddRadarItem(*o, "Mark");
    return o;
  }
  // The result points into `TargetList`, so it must not be kept across a step or call that may
  // change the list.
  const RadarSystem::Entry* entry(const char* name) {
    for (const auto& e : radar->TargetList)
      if (e.object && e.object->name() == name) return &e;
    return nullptr;
  }
  // False for a missing entry, an entry without an icon and a hidden icon alike.
  bool iconShown(const char* name) {
    const auto* e = entry(name);
    return e && e->map.TargetPoint && e->map.TargetPoint->object().activeSelf();
  }
};

TEST_F(RadarTest, AnObjectRegisteredTwiceHasOneIcon) {
  // `mark` has already added one item, so the outer call is the second registration of the same
  // object.
  buildRadar([this](eng::Scene& s) { Scenes::AddRadarItem(*mark(s, "Twice", {3, 0, 3}), "Mark"); });
  EXPECT_EQ(radar->TargetList.size(), 1u);
  // The icons under the root are counted too, since a leftover second icon would not show in the
  // list.
  EXPECT_EQ(radar->Root->childCount(), 1u);
}

// Items of a kind share their scene's one type; a scene built again makes its own.
TEST_F(RadarTest, AKindIsSharedWithinItsSceneAndMadeAgainWithTheNext) {
  auto typeOf = [](const char* name) {
    return eng::World::current().find(name)->getComponent<VeltramSystem::RadarItem>()->TargetType;
  };
  buildRadar([this](eng::Scene& s) {
    mark(s, "One", {3, 0, 3});
    mark(s, "Two", {5, 0, 5});
  });
  auto first = typeOf("One");
  // Compares the type itself, not its name: the scene built below uses the name "Mark" again and
  // must still get a different type.
  EXPECT_EQ(typeOf("Two"), first);
  EXPECT_EQ(first->Name, "Mark");
  buildRadar([this](eng::Scene& s) { mark(s, "One", {3, 0, 3}); });
  EXPECT_NE(typeOf("One"), first);
}

TEST_F(RadarTest, RangeIsHorizontalWhateverTheHeight) {
  const float r = 100.0f;
  buildRadar([&](eng::Scene& s) {
    // 40 m out but 100 m down, about 108 m in a straight line. It shows because only the 40
    // counts, while "Far" at 50 m is already out of range.
    mark(s, "Deep", {0.4f * r, -100.0f, 0.0f});
    mark(s, "Far", {0.5f * r, -100.0f, 0.0f});
    mark(s, "Near", {0.0f, 0.0f, 10.0f});
  });
  EXPECT_TRUE(iconShown("Deep"));
  EXPECT_FALSE(iconShown("Far"));
  EXPECT_TRUE(iconShown("Near"));
  // Ahead of the hero is up the radar, inside the background's square.
  glm::vec2 p = entry("Near")->map.TargetPoint->anchoredPosition();
  // Icon positions are counted from the middle of the radar, so half the width is the limit.
  float w = radar->Background->getComponent<eng::RectTransform>()->rect().width;
  EXPECT_NEAR(p.x, 0.0f, 0.5f);
  EXPECT_GT(p.y, 0.0f);
  EXPECT_LT(p.y, w * 0.5f);
  glm::vec2 deep = entry("Deep")->map.TargetPoint->anchoredPosition();
  EXPECT_GT(deep.x, 0.0f);
  EXPECT_LT(deep.x, w * 0.5f);
}

TEST_F(RadarTest, GoneObjectsKeepTheirIconUntilTheCleanUpDropsThemOneASecond) {
  buildRadar([&](eng::Scene& s) {
    mark(s, "A", {2, 0, 2});
    mark(s, "B", {-2, 0, 2});
    mark(s, "C", {0, 0, 5});
  });
  // The wait also puts the next clean-up most of a second away, so the single step after the
  // destruction does not reach it.
  stepSeconds(1.1f);  // past a clean-up with nothing to drop
  find("A")->destroy();
  find("B")->destroy();
  step();
  // An assertion that stops the test, because the next line indexes the list.
  ASSERT_EQ(radar->TargetList.size(), 3u);
  EXPECT_TRUE(radar->TargetList[0].map.TargetPoint->object().activeSelf());  // where it was
  stepUntil([&] { return radar->TargetList.size() < 3; }, 1.2f);
  EXPECT_EQ(radar->TargetList.size(), 2u);
  // Half a period later the second gone object is still listed: a pass drops one entry, not all
  // that are due.
  stepSeconds(0.5f);
  EXPECT_EQ(radar->TargetList.size(), 2u);
  stepUntil([&] { return radar->TargetList.size() < 2; }, 1.2f);
  ASSERT_EQ(radar->TargetList.size(), 1u);
  // The living object is the one left, so the passes skipped it.
  EXPECT_EQ(radar->TargetList[0].object->name(), "C");
}

TEST_F(RadarTest, RemoveTargetHidesTheIconAndIgnoresStrangers) {
  eng::Object* a = nullptr;
  buildRadar([&](eng::Scene& s) { a = mark(s, "A", {2, 0, 2}); });
  radar->RemoveTarget(nullptr);
  // The hero is a real object but has no entry in the list, so asking for his removal must leave
  // "A" alone.
  radar->RemoveTarget(find("Hero"));
  EXPECT_EQ(radar->TargetList.size(), 1u);
  // Taken before the removal, since the entry that leads to the icon is gone afterwards. The icon
  // itself stays in the scene, only switched off.
  eng::RectTransform* icon = radar->TargetList[0].map.TargetPoint.get();
  radar->RemoveTarget(a);
  EXPECT_TRUE(radar->TargetList.empty());
  EXPECT_FALSE(icon->object().activeSelf());
}

}  // namespace
}  // namespace gametest
