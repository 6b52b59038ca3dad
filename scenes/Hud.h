#pragma once
// The city's heads-up display: one canvas ("GameCanvas") carrying the HUD controller and every
// panel, button, bar, text and widget of the game scene, each named after the field that holds
// it (handler-only buttons after their handler). Panels that later game systems fill (vehicle,
// helicopter and airplane controls, radar and big map, objective, speech, inventory, settings)
// are built here, hidden, with their widgets, so those systems only wire them.
//
// Layout: a 1920 x 1080 reference scaled by the canvas (half width, half height in log space) in
// the safe area a docked banner leaves, with every group pinned to a corner or an edge, so it reads
// from 4:3 to 22:9 (a 22:9 phone under a banner leaves a canvas about 890 units tall). Each panel
// has its own builder below. Its palette and building blocks are the screens' shared kit
// (scenes/UiKit.h).
#include "Game/VeltramSystem/Scripts/ControllerType.h"
#include "scenes/UiKit.h"  // HudPicture, which the hero's gun look also uses

namespace eng {
class Object;
class Scene;
}  // namespace eng

namespace Scenes {

eng::Object* BuildHud(eng::Scene& scene, VeltramSystem::ControllerType scheme);

}  // namespace Scenes
