#pragma once
// The city's heads-up display: one canvas ("GameCanvas") carrying the HUD controller and every
// panel, button, bar, text and widget of the game scene, each named after the field that holds
// it (handler-only buttons after their handler). Panels that later game systems fill (vehicle,
// helicopter and airplane controls, radar and big map, objective, speech, inventory, settings)
// are built here, hidden, with their widgets, so those systems only wire them.
//
// Layout: a 1920 x 1080 reference scaled by the canvas (half width, half height in log space), with
// every group pinned to a corner or an edge, so it reads on a 16:9 window and on a tall phone
// (1080 x 2340 gives a 978 x 2120 canvas; nothing relies on more than 960 units of width).
#include <memory>
#include <string>

#include "Game/VeltramSystem/Scripts/ControllerType.h"

namespace eng {
class Object;
class Scene;
class Texture;
}  // namespace eng

namespace Scenes {

eng::Object* BuildHud(eng::Scene& scene, VeltramSystem::ControllerType scheme);

// The generated pictures the HUD draws with, made once per process and named as asked:
// "disc", "ring", "interactSprite", "nextSprite" (the interaction button's two looks), "tick"
// (the objective's done mark), "coin", "pause", "jump", "airJump", "hit", "aim", "heart". White
// shapes meant to be tinted, except the coin. An unknown name gives the disc.
std::shared_ptr<eng::Texture> HudPicture(const std::string& name);

}  // namespace Scenes
