/*
 * Registers the "speech" section, which reads the speech panel afresh at each report and leaves
 * the key out when no manager is published.
 */
#include "Game/Scripts/ScriptedPlay/SpeechSections.h"

#include "Game/Scripts/ScriptedPlay/StateReport.h"
#include "Game/VeltramSystem/Scripts/SpeechManager.h"
#include "engine/ui/Text.h"

namespace ScriptedPlay {

using namespace VeltramSystem;

void InstallSpeechSections() {
  StateReport::addSection("speech", [](Json& state) {
    SpeechManager* m = SpeechManager::instance;
    if (!m) return;
    // Missing text widgets give null, which differs from an empty string. "typing" needs both a
    // remembered routine and that routine still running.
    state["speech"] = {{"visible", m->shown()},
                       {"speaker", m->Text_Speaker ? Json(m->Text_Speaker->text()) : Json(nullptr)},
                       {"text", m->Text_SpeechText ? Json(m->Text_SpeechText->text()) : Json(nullptr)},
                       {"typing", m->lastRoutine && m->isSequenceRunning(m->lastRoutine)},
                       {"lastTimePressE", m->lastTimePressE}};
  });
}

}  // namespace ScriptedPlay
