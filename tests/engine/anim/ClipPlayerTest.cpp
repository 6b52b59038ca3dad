#include "tests/engine/anim/AnimTestSupport.h"

using animtest::AnimFixture;

namespace {
eng::ClipPlayer* makeDoor(eng::Scene& s, animtest::Listener** listener) {
  eng::Object* door = s.createObject("Door");
  *listener = door->addComponent<animtest::Listener>();
  auto* p = door->addComponent<eng::ClipPlayer>();
  p->addClip("Open_Door_", 1.0f).event(1.0f, "Hit");
  p->addClip("Close_Door_", 1.0f);
  p->addClip("Fan", 0.5f, true).event(0.0f, "Begin");
  return p;
}
}  // namespace

TEST_F(AnimFixture, ClipPlayerPlaysByNameUntilTheClipEnds) {
  eng::ClipPlayer* p = makeDoor(*scene, &listener);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->lastPlayed(), "");

  EXPECT_TRUE(p->play("Open_Door_"));
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(p->isPlaying("Open_Door_"));
  EXPECT_FALSE(p->isPlaying("Close_Door_"));
  frames(3, 0.25);
  EXPECT_TRUE(p->isPlaying("Open_Door_"));
  EXPECT_FLOAT_EQ(p->time(), 0.75f);
  frames(1, 0.25);  // ends exactly at its length, its end event fires once
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->lastPlayed(), "Open_Door_");
  frames(2, 0.25);
  EXPECT_EQ(listener->count("Hit"), 1);

  // Playing again restarts; another clip replaces the current one.
  p->play("Open_Door_");
  frames(2, 0.25);
  p->play("Open_Door_");
  frames(2, 0.25);
  EXPECT_FLOAT_EQ(p->time(), 0.5f);
  p->play("Close_Door_");
  EXPECT_TRUE(p->isPlaying("Close_Door_"));
  EXPECT_EQ(p->lastPlayed(), "Close_Door_");
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->lastPlayed(), "Close_Door_");
}

TEST_F(AnimFixture, ClipPlayerUnknownNamesLoopsAndFrozenTime) {
  eng::ClipPlayer* p = makeDoor(*scene, &listener);
  p->play("Fan");
  EXPECT_FALSE(p->play("TryToOpen_metal"));
  EXPECT_FALSE(p->play("TryToOpen_metal"));
  EXPECT_TRUE(p->isPlaying("Fan"));  // an unknown name changes nothing
  int warnings = 0;
  for (auto& line : eng::Log::lines()) warnings += line.text.find("TryToOpen_metal") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  frames(4, 0.25);  // two whole passes of a looping clip: it keeps playing, the third pass begins
  EXPECT_TRUE(p->isPlaying("Fan"));
  EXPECT_EQ(listener->count("Begin"), 3);

  eng::Time::setTimeScale(0.0f);
  frames(4, 0.25);
  EXPECT_EQ(listener->count("Begin"), 3);
  EXPECT_FLOAT_EQ(p->normalizedTime(), 2.0f);
  eng::Time::setTimeScale(1.0f);

  // Switched off, it holds; switched on, it goes on.
  p->setEnabled(false);
  frames(2, 0.25);
  EXPECT_FLOAT_EQ(p->normalizedTime(), 2.0f);
  p->setEnabled(true);
  frames(1, 0.25);
  EXPECT_FLOAT_EQ(p->normalizedTime(), 2.5f);
  p->stop("Open_Door_");  // not playing: nothing
  EXPECT_TRUE(p->isPlaying("Fan"));
}
