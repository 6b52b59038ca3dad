// The garage: ownership, prices, selection, the countdown, the turntable, and the skin the city
// puts on the hero.
#include <cmath>

#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/Garage.h"
#include "Game/Scripts/GarageSkins.h"
#include "Game/Scripts/rotObject.h"
#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/input/Mouse.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace gametest {
namespace {

struct GarageTest : MenuFixture {
  // The texture's name tells which skin the gangster material wears at the moment, whether
  // previewed, owned or restored.
  std::string materialTexture() { return GarageSkins::GangsterMat()->getTexture("_MainTex")->name(); }
  Garage* garage() { return find("GarageCanvas")->getComponent<Garage>(); }
  void SetUp() override {
    // The material is reached through a static call and not through the scene, so a skin put on by
    // one test could still be there in the next; each test starts from skin 0.
    GarageSkins::GangsterMat()->setTexture("_MainTex", GarageSkins::Texture(0));
    store().setString(SaveKeys::Name, "Ann");  // the main menu stays the main menu
  }
};

TEST_F(GarageTest, TheFirstVisitOwnsSkinZeroAndOffersSelect) {
  open("Garage");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store().getInt(SaveKeys::MySkin, -1), 0);
  EXPECT_EQ(store().getInt("Skin_0"), 1);
  EXPECT_EQ(text("InfoText"), "Purchased");
  EXPECT_TRUE(shown("SelectButton"));
  EXPECT_FALSE(shown("BuyButton"));
  EXPECT_TRUE(shown("Selector_0"));
  EXPECT_EQ(garage()->SkinPrice, (std::vector<int>{0, 500, 1000, 2000, 5000}));
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNothingAndTooFewCoinsChangesNothing) {
  // 500 is exactly the price of skin 1 and half that of skin 2, so one balance serves both the
  // refused purchase and the one that empties it.
  store().setInt(SaveKeys::Coin, 500);
  open("Garage");
  tap("ChangeSkin_2");
  EXPECT_EQ(text("InfoText"), "1000");
  EXPECT_EQ(materialTexture(), "Skin_Boss");  // previewed before it is owned
  tap("BuyButton");
  EXPECT_TRUE(shown("Panel_1"));
  EXPECT_FALSE(shown("Gangster"));
  // A refused purchase takes no coins and writes no ownership key; the preview alone stores
  // neither.
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 500);
  EXPECT_FALSE(store().hasKey("Skin_2"));
  tap("Ok");
  EXPECT_TRUE(shown("Gangster"));
  tap("ChangeSkin_1");
  tap("BuyButton");
  EXPECT_TRUE(shown("Panel_2"));
  EXPECT_EQ(store().getInt(SaveKeys::Coin), 0);
  EXPECT_EQ(store().getInt("Skin_1"), 1);
  tap("Ok");
  EXPECT_EQ(text("CashInHand"), "0");
  EXPECT_TRUE(shown("SelectButton"));
}

TEST_F(GarageTest, BackWithAnUnownedSkinRestoresSkinZeroButKeepsTheChoice) {
  open("Garage");
  tap("ChangeSkin_3");
  // Leaving splits the two states: the material goes back to skin 0, while MySkin keeps 3. That is
  // why the second visit previews skin 3 again and still offers to sell it.
  tap("Back");
  EXPECT_EQ(materialTexture(), "Skin_Street");
  EXPECT_EQ(store().getInt(SaveKeys::MySkin), 3);
  ASSERT_TRUE(reach("MainMenu", 1));
  open("Garage");
  EXPECT_EQ(materialTexture(), "Skin_Neon");
  EXPECT_TRUE(shown("BuyButton"));
}

TEST_F(GarageTest, SelectCountsDownFiveSecondsToTheLevelsWithOneInterstitial) {
  open("Garage");
  tap("SelectButton");
  EXPECT_TRUE(shown("Panel_4"));
  const float started = eng::Time::time();
  std::vector<std::string> seen;
  // The frame limit ends the loop if the countdown never leaves the garage, so the test fails on
  // the scene name and doesn't hang.
  while (sceneName() == "Garage" && eng::Time::frameCount() < 1000) {
    std::string m = shown("message") ? text("message") : "";
    // A message stays up for many frames, so only a text that differs from the last one is kept; a
    // hidden message reads as empty and is skipped.
    if (!m.empty() && (seen.empty() || seen.back() != m)) seen.push_back(m);
    step();
  }
  EXPECT_EQ(sceneName(), "Levels");
  EXPECT_NEAR(eng::Time::time() - started, 5.0f, 0.05f);
  // 5 down to 1 are seen between frames; 0 is written in the frame the levels replace the garage.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.front(), "Ad loading in <b><size=70><color=red>5</color></size></b> seconds...");
  // The digit sits between the colour tags, so ">1<" matches the number itself and not a digit of
  // the size.
  EXPECT_NE(seen.back().find(">1<"), std::string::npos);
  EXPECT_EQ(requests("ShowInterstitial"), 1);
}

TEST_F(GarageTest, ATapStopsTheTurntableAndItSettlesBackToASlowSpin) {
  open("Garage");
  auto* t = find("Gangster")->getComponent<rotObject>();
  eng::Input::mouse().setButton(eng::MouseButton::Left, true);
  step();
  EXPECT_FLOAT_EQ(t->f_difX, 0.0f);
  eng::Input::mouse().setButton(eng::MouseButton::Left, false);
  step(30);
  // The press brought f_difX to zero; thirty steps after the release it is back within a narrow
  // band from 0.5.
  EXPECT_GE(t->f_difX, 0.5f);
  EXPECT_LT(t->f_difX, 0.55f);
  EXPECT_EQ(t->i_direction, 1);
}

TEST_F(GarageTest, ADragTurnsTheTurntableItsWayAndItSpinsOnThatWay) {
  open("Garage");
  auto* t = find("Gangster")->getComponent<rotObject>();
  // The cases run on one turntable and their directions alternate, so a direction left over from
  // the case before would fail the next.
  struct Case {
    const char* name;
    float dx;
    int direction;
  } cases[] = {{"left", -12.0f, -1}, {"right", 12.0f, 1}, {"left again", -4.0f, -1}, {"slow right", 3.0f, 1}};
  auto& mouse = eng::Input::mouse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mouse.setButton(eng::MouseButton::Left, true);
    // One step with the button down and no motion comes first, so that all the motion arrives
    // during a hold.
    step();
    for (int i = 0; i < 10; ++i) {
      mouse.addMotion({c.dx, 0.0f});
      step();
    }
    mouse.setButton(eng::MouseButton::Left, false);
    step();
    EXPECT_EQ(t->i_direction, c.direction);
    // Measured only after the release, so the turn below is the free spin and not the drag.
    float yaw = t->transform().eulerAngles().y;
    step(10);
    // The remainder brings the difference into -180 to 180 across the wrap: from 355 to 5 degrees
    // is -350, which becomes 10. This holds while ten steps turn it less than half a circle.
    float turned = std::remainder(t->transform().eulerAngles().y - yaw, 360.0f);
    EXPECT_GT(turned * float(c.direction), 0.0f) << "spins on the way of the drag";
  }
}

TEST_F(GarageTest, TheCityWearsTheSelectedSkinOnlyWhenItIsOwned) {
  // The choice and its ownership are separate keys; the choice alone falls back to skin 0 until
  // Skin_2 is set.
  store().setInt(SaveKeys::MySkin, 2);
  EXPECT_EQ(GarageSkins::ApplyStoredSkin(), 0);  // not owned: the material keeps skin 0
  store().setInt("Skin_2", 1);
  EXPECT_EQ(GarageSkins::ApplyStoredSkin(), 2);
  store().setInt(SaveKeys::MySkin, 99);
  EXPECT_EQ(GarageSkins::ApplyStoredSkin(), 2);  // an absurd index changes nothing
  store().setInt(SaveKeys::MySkin, 2);
  open("TestCity");
  EXPECT_EQ(materialTexture(), "Skin_Boss");
}

TEST_F(GarageTest, AnIndexOutsideTheSkinsIsClamped) {
  // The garage pulls 40 down to 4, the last of its five skins, whereas ApplyStoredSkin leaves the
  // material alone for such an index.
  store().setInt(SaveKeys::MySkin, 40);
  open("Garage");
  EXPECT_EQ(garage()->selected(), 4);
  EXPECT_TRUE(shown("Selector_4"));
}

}  // namespace
}  // namespace gametest
