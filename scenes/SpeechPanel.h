#pragma once
// The speech panel's controller (VeltramSystem::SpeechManager) on its own root object, linked to
// the HUD's Panel_Speech with its Text_Speaker and Text_SpeechText and to the interaction
// button's two pictures.
namespace eng {
class Object;
}

namespace Scenes {

// `hudRoot` is the HUD canvas built by BuildHud. Returns the "SpeechManager" object.
eng::Object* AttachSpeechPanel(eng::Object& hudRoot);

}  // namespace Scenes
