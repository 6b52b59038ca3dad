// The profile wizard and the profile card.
#include "Game/SaveKeys/SaveKeys.h"
#include "Game/Scripts/Profile.h"
#include "Game/Scripts/ShowProfile.h"
#include "MenuFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace gametest {
namespace {

// Each test opens a scene through the fixture, works it by tapping named buttons or setting
// fields, then reads back the store, the shown panels and the sprites. Values that must be in the
// store beforehand are written before `open`.
struct ProfileTest : MenuFixture {
  // Looks the component up on each call and does not check `find`, so the Profile scene has to be
  // open. A pointer kept from it belongs to that scene.
  Profile* wizard() { return find("ProfileCanvas")->getComponent<Profile>(); }
};

TEST_F(ProfileTest, AFreshStoreGetsAnEmptyProfileAndTheFormRefusesAnEmptyName) {
  open("Profile");
  EXPECT_EQ(store().getString(SaveKeys::Name, "x"), "");
  EXPECT_EQ(store().getInt(SaveKeys::Age), 1);
  EXPECT_EQ(wizard()->age->text(), "");  // the player gives the age; the field never offers 1
  for (const char* k : {SaveKeys::Gender, SaveKeys::Avatar, SaveKeys::Country}) EXPECT_TRUE(store().hasKey(k)) << k;
  tap("Accept");
  EXPECT_TRUE(shown("adText"));
  Profile* p = wizard();
  p->_name->setText("");
  // The counter is compared as a difference, so vibrations from earlier steps do not matter.
  int vibrations = PhoneServices::VibrationCount();
  tap("ProfileToAvatar");
  // Still on the first panel: the empty name held the form back, with one vibration and a red
  // placeholder as the signs.
  EXPECT_TRUE(shown("Panel_1"));
  EXPECT_EQ(PhoneServices::VibrationCount(), vibrations + 1);
  EXPECT_EQ(p->_name->placeholder->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(ProfileTest, TypedFieldsAreStoredAtOnceAndANonNumberLeavesTheAge) {
  open("Profile");
  Profile* p = wizard();
  // The tag is stored as typed, neither stripped nor escaped. The places that show the name have
  // to keep it from acting as markup.
  p->_name->setText("<size=500>Ann");
  EXPECT_EQ(store().getString(SaveKeys::Name), "<size=500>Ann");
  p->age->setText("27");
  EXPECT_EQ(store().getInt(SaveKeys::Age), 27);
  p->age->contentType = eng::InputField::ContentType::Standard;  // as a scene without the filter
  p->age->setText("2x");
  // 27 stays. Reading only the leading digit of "2x" would have stored 2, so the whole text has to
  // be a number.
  EXPECT_EQ(store().getInt(SaveKeys::Age), 27);
}

TEST_F(ProfileTest, OnlineWithAdsTheFormCountsDownToTheAvatarsAndTheCountryToTheMenu) {
  open("Profile");
  tap("Accept");
  wizard()->_name->setText("Ann");
  wizard()->age->setText("27");
  tap("SelectGender_1");
  tap("ProfileToAvatar");
  EXPECT_TRUE(shown("Panel_4"));
  EXPECT_NE(text("message").find("<color=red>5</color>"), std::string::npos);
  // The notice starts at 5, and the extra tenth of a second carries the run past the end of the
  // countdown.
  stepSeconds(5.1f);
  EXPECT_TRUE(shown("Panel_2"));
  EXPECT_EQ(requests("ShowInterstitial"), 1);
  EXPECT_TRUE(shown("GenderPanel_1"));  // the second gender's faces
  EXPECT_FALSE(shown("GenderPanel_0"));
  tap("SelectAvatar_4");
  EXPECT_EQ(store().getInt(SaveKeys::Avatar), 4);
  EXPECT_EQ(wizard()->AvatarBox->spriteName(), "avatar_4");
  tap("AvatarToFlag");
  EXPECT_TRUE(shown("adText1"));
  tap("SelectCountry_2");
  EXPECT_EQ(store().getInt(SaveKeys::Country), 2);
  tap("FlagToMenu");
  stepSeconds(5.1f);
  // A running total: one request came from leaving the form, the second from leaving the
  // countries.
  EXPECT_EQ(requests("ShowInterstitial"), 2);
  EXPECT_TRUE(reach("MainMenu", 1));
}

TEST_F(ProfileTest, OfflineThePagesChangeAtOnceWithoutNotices) {
  // Set before the scene opens, so that the whole run is offline, from the first panel to the
  // menu.
  PhoneServices::SetOnline(false);
  open("Profile");
  tap("Accept");
  EXPECT_FALSE(shown("adText"));
  wizard()->_name->setText("Ann");
  wizard()->age->setText("31");
  // No gender has been tapped in this run, and the form still lets the player through: only the
  // name and the age were filled in.
  tap("ProfileToAvatar");
  EXPECT_TRUE(shown("Panel_2"));
  tap("AvatarToFlag");
  EXPECT_FALSE(shown("adText1"));
  tap("FlagToMenu");
  EXPECT_TRUE(reach("MainMenu", 1));
  EXPECT_EQ(requests("ShowInterstitial"), 0);
}

TEST_F(ProfileTest, StoredNumbersOutsideThePicturesAreClampedAndTheNameIsPlainText) {
  store().setString(SaveKeys::Name, "<size=500>");
  store().setString(SaveKeys::LastClaimTime_UTC, PhoneServices::ToRoundTrip(PhoneServices::UtcNow()));
  // One value too high, one negative and one far too high. Gender 7 comes out as 1, avatar -3 as 0
  // and country 1000 as 7, the last flag. The wizard and the menu card must agree on the avatar
  // and the flag.
  store().setInt(SaveKeys::Gender, 7);
  store().setInt(SaveKeys::Avatar, -3);
  store().setInt(SaveKeys::Country, 1000);
  open("Profile");
  EXPECT_EQ(wizard()->AvatarBox->spriteName(), "avatar_0");
  EXPECT_EQ(wizard()->FlagBox->spriteName(), "flag_7");
  open("MainMenu");
  auto* card = find("Card_Profile")->getComponent<ShowProfile>();
  EXPECT_EQ(card->_name->text(), "<size=500>");
  // The text alone does not tell whether tags are interpreted, so the flag is checked as well.
  EXPECT_FALSE(card->_name->richText);
  EXPECT_EQ(card->AvatarBox->spriteName(), "avatar_0");
  EXPECT_EQ(card->CountryBox->spriteName(), "flag_7");
  EXPECT_TRUE(shown("Card_gender_1"));
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The HUD is another reader of the stored name, so it needs rich text off just as the profile card
// does.
TEST_F(ProfileTest, TheHudShowsTheNameAsTyped) {
  store().setString(SaveKeys::Name, "<size=500>Ann");
  open("TestCity");
  eng::Object* o = find("Text_PlayerName");
  ASSERT_NE(o, nullptr);
  auto* t = o->getComponent<eng::Text>();
  EXPECT_EQ(t->text(), "<size=500>Ann");
  EXPECT_FALSE(t->richText);
}

}  // namespace
}  // namespace gametest
