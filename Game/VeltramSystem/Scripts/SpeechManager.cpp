#include "Game/VeltramSystem/Scripts/SpeechManager.h"

#include <algorithm>

#include "Game/VeltramSystem/Scripts/GameCanvas_Controller.h"
#include "Game/VeltramSystem/Scripts/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace VeltramSystem {

SpeechManager* SpeechManager::instance = nullptr;

namespace {
// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for stray bytes), so a
// character is typed whole.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void SpeechManager::Awake() { publishInstance(instance); }

bool SpeechManager::shown() const { return Panel_Speech && Panel_Speech->activeSelf(); }

void SpeechManager::setButtonPicture(const eng::Sprite& picture) {
  GameCanvas_Controller* hud = GameCanvas_Controller::instance;
  eng::Object* button = hud ? hud->Button_Interact.get() : nullptr;
  if (!button) return;
  if (auto* image = button->getComponent<eng::Image>()) image->sprite = picture;
}

void SpeechManager::hidePanel() {
  if (Panel_Speech) Panel_Speech->setActive(false);
  setButtonPicture(interactSprite);
}

void SpeechManager::Show_Speach(const std::string& speech, const std::string& speaker, const eng::ClipPtr& ac) {
  if (Text_Speaker) Text_Speaker->setText(speaker);
  if (Text_SpeechText) Text_SpeechText->setText("");
  if (lastRoutine) stopSequence(lastRoutine);
  lastRoutine = startSequence(ShowText(speech));
  if (ac) {
    // Each clip plays from its own object, so it is heard in full whatever the panel does next.
    // The source gets its clip after it is switched on: given it at once, it would start by
    // itself (play on awake) and the play below would restart it.
    eng::Object* temp = scene().createObject("TempAudio");
    auto* source = temp->addComponent<eng::AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(ac);
    source->setLoop(false);
    source->play();
    temp->destroy(ac->length());
  }
  if (Panel_Speech) Panel_Speech->setActive(true);
  setButtonPicture(nextSprite);
  if (hideSpeech) stopSequence(hideSpeech);
  lastTimePressE = eng::Time::time();
  hideSpeech = startSequence(HidetheSpeech());
}

eng::Sequence SpeechManager::ShowText(std::string speech) {
  // Character i appears (i + 1) × 0.02 s after the call, counted in game time rather than in
  // frames, so a line takes as long at 30 frames a second as at 120.
  const float start = eng::Time::time();
  size_t i = 0, shown = 0;
  while (i < speech.size()) {
    co_await eng::NextFrame();
    size_t due = size_t((eng::Time::time() - start) / kCharacterSeconds + 1e-4f);
    std::string add;
    while (shown < due && i < speech.size()) {
      size_t n = std::min(sequenceLength(static_cast<unsigned char>(speech[i])), speech.size() - i);
      add += speech.substr(i, n);
      i += n;
      ++shown;
    }
    if (!add.empty() && Text_SpeechText) Text_SpeechText->setText(Text_SpeechText->text() + add);
  }
}

eng::Sequence SpeechManager::HidetheSpeech() {
  co_await eng::Wait(kShowSeconds);
  hidePanel();
}

void SpeechManager::Update() {
  if (GameManager::Controls().interact.released) lastTimePressE = eng::Time::time();
  if (eng::Time::time() > lastTimePressE + kShowSeconds && shown()) hidePanel();
}

}  // namespace VeltramSystem
