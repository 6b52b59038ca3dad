// The speech panel: typing one character per 0.02 s, a new line replacing the one being typed,
// closing 8 s after the last line or interact release, the button's next-line picture, a
// temporary audio object per clip, and nothing running on while the game is frozen.
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace VeltramSystem;

namespace {

struct SpeechTest : gametest::PeopleFixture {
  SpeechManager* speech = nullptr;
  void SetUp() override {
    PeopleFixture::SetUp();
    buildPeople({});
    speech = SpeechManager::instance;
    ASSERT_NE(speech, nullptr);
  }
  std::string typed() const { return speech->Text_SpeechText->text(); }
  std::string buttonPicture() const {
    return hud->Button_Interact->getComponent<eng::Image>()->spriteName();
  }
};

}  // namespace

TEST_F(SpeechTest, TypesOneCharacterEveryTwoHundredthsAndANewLineReplacesIt) {
  speech->Show_Speach("Hello there", "Anna", nullptr);
  EXPECT_TRUE(speech->shown());
  EXPECT_EQ(speech->Text_Speaker->text(), "Anna");
  EXPECT_EQ(typed(), "");
  EXPECT_EQ(buttonPicture(), "nextSprite");
  stepSeconds(0.1f);  // five characters, give or take the frame in progress
  EXPECT_GE(typed().size(), 4u);
  EXPECT_LE(typed().size(), 6u);
  EXPECT_EQ(std::string("Hello there").rfind(typed(), 0), 0u);

  speech->Show_Speach("Bye", "Ben", nullptr);
  EXPECT_EQ(typed(), "");
  EXPECT_EQ(speech->Text_Speaker->text(), "Ben");
  stepSeconds(0.5f);
  EXPECT_EQ(typed(), "Bye");

  speech->Show_Speach("", "Cleo", nullptr);  // an empty line: the speaker, no text
  stepSeconds(0.2f);
  EXPECT_TRUE(speech->shown());
  EXPECT_EQ(typed(), "");
  EXPECT_EQ(speech->Text_Speaker->text(), "Cleo");
}

TEST_F(SpeechTest, ClosesEightSecondsAfterTheLastLine) {
  speech->Show_Speach("First", "A", nullptr);
  stepSeconds(5.0f);
  speech->Show_Speach("Second", "A", nullptr);
  stepSeconds(7.9f);
  EXPECT_TRUE(speech->shown());
  stepSeconds(0.2f);
  EXPECT_FALSE(speech->shown());
  EXPECT_EQ(buttonPicture(), "interactSprite");
}

TEST_F(SpeechTest, FrozenGameHoldsTypingAndTheCloseTimer) {
  speech->Show_Speach("Frozen words", "A", nullptr);
  stepSeconds(0.05f);
  std::string before = typed();
  eng::Time::setTimeScale(0.0f);
  step(600);
  EXPECT_EQ(typed(), before);
  EXPECT_TRUE(speech->shown());
  eng::Time::setTimeScale(1.0f);
  stepSeconds(1.0f);
  EXPECT_EQ(typed(), "Frozen words");
}

TEST_F(SpeechTest, EachClipPlaysFromItsOwnTemporaryObjectForItsLength) {
  eng::ClipPtr clip = eng::ClipLibrary::global().get("voice_talk_1");
  ASSERT_TRUE(clip);
  eng::Audio::clearEvents();
  speech->Show_Speach("One", "A", clip);
  speech->Show_Speach("Two", "A", clip);
  EXPECT_EQ(countNamed("TempAudio"), 2);
  // One start per line on its own object, never started and restarted.
  int starts = 0, stops = 0;
  for (const eng::AudioEvent& e : eng::Audio::events()) {
    if (e.object != "TempAudio") continue;
    starts += e.kind == eng::AudioEvent::Kind::Play;
    stops += e.kind == eng::AudioEvent::Kind::Stop;
  }
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(stops, 0);
  speech->Show_Speach("Three", "A", nullptr);  // no clip, no sound
  EXPECT_EQ(countNamed("TempAudio"), 2);
  stepSeconds(clip->length() + 0.1f);
  EXPECT_EQ(countNamed("TempAudio"), 0);
}

TEST_F(SpeechTest, TypesWholeCharactersAndSurvivesBrokenText) {
  speech->Show_Speach("h\xC3\xA9\xE2\x82\xAC", "A", nullptr);  // h, é, €: three characters
  stepSeconds(0.045f);
  EXPECT_EQ(typed(), "h\xC3\xA9");
  stepSeconds(0.05f);
  EXPECT_EQ(typed(), "h\xC3\xA9\xE2\x82\xAC");
  speech->Show_Speach("ok\xE2\x82", "A", nullptr);  // cut off inside a character
  stepSeconds(0.5f);
  EXPECT_EQ(typed(), "ok\xE2\x82");
}
