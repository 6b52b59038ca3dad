#pragma once
// The speech panel: the speaker's name and the line typed out one character every 0.02 s, with
// an optional voice clip. While it shows, the HUD's interaction button carries the next-line
// picture; the panel closes by itself 8 s after the last line (or the last release of the
// interact input).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Object;
class Text;
}  // namespace eng

namespace VeltramSystem {

class SpeechManager : public eng::Behaviour {
public:
  eng::Ref<eng::Object> Panel_Speech;
  eng::Sprite interactSprite;
  eng::Sprite nextSprite;
  eng::Text* Text_Speaker = nullptr;
  eng::Text* Text_SpeechText = nullptr;
  static SpeechManager* instance;
  eng::SequenceId lastRoutine = 0;
  eng::SequenceId hideSpeech = 0;
  float lastTimePressE = 0.0f;

  static constexpr float kCharacterSeconds = 0.02f;
  static constexpr float kShowSeconds = 8.0f;

  void Show_Speach(const std::string& speech, const std::string& speaker, const eng::ClipPtr& ac);
  eng::Sequence ShowText(std::string speech);
  eng::Sequence HidetheSpeech();

  bool shown() const;

  void Awake() override;
  void Update() override;

private:
  void hidePanel();
  void setButtonPicture(const eng::Sprite& picture);
};

}  // namespace VeltramSystem
