#pragma once
// The look of the menu screens, built from the shared UI kit: the backdrop and title art, menu
// pictures (icons, avatars, flags, level and day tiles), and the pieces every screen has (a
// canvas over a camera, top bar with back button and coins, loading panels with their bars).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "scenes/UiKit.h"

namespace eng {
class Button;
class Image;
class Object;
class Scene;
class Text;
class Texture;
}  // namespace eng
class Loading;

namespace Scenes {

// Menu pictures by name: "lock", "star", "gift", "share", "gear", "play", "back", "check",
// "film" (a rewarded ad), "sun", "moon", "rain", "cloud", "trophy", "avatar_0" … "avatar_5",
// "flag_0" … "flag_7", "tileGreen", "tileGrey", "dayClaimed", "dayToday", "dayOther". Unknown
// names give the HUD's disc.
std::shared_ptr<eng::Texture> MenuPicture(const std::string& name);
constexpr int kAvatarCount = 6;
constexpr int kFlagCount = 8;
const char* FlagName(int index);

// A dialog: the kit's overlay (its card steps aside for the medium rectangle ad the screens show
// while a dialog is open). The canvases lay out below a docked banner on their own.
UiKit::Overlay Dialog(eng::Object* parent, const std::string& name, glm::vec2 cardSize, const std::string& title);

struct MenuCanvasParts {
  eng::Object* root;      // the canvas
  eng::Object* backdrop;  // full-screen picture under everything (null when see-through)
  eng::Object* camera;    // "MainCamera"
};
// A camera with a listener, and a 1920 x 1080 reference canvas; `backdrop` false leaves the
// middle of the screen to the 3D view (the garage).
MenuCanvasParts BuildMenuCanvas(eng::Scene& scene, const std::string& name, bool backdrop = true);

// "VELTRAM" over "CITY STORIES", scaled, centred `offset` from the middle of `parent` (held near
// the screen's content rather than its top, so a tall screen leaves no gap between them).
eng::Object* TitleArt(eng::Object* parent, glm::vec2 offset, float scale);

// A screen's title bar: back button (named `backName`, when given) on the left, title, and a coin
// counter on the right whose text is named `coinText` (when given). Returns the coin text.
eng::Text* TopBar(eng::Object* root, const std::string& title, const std::string& backName,
                  const std::string& coinText);

// A horizontal bar: a dark track and a filled image named `name` inside it.
eng::Image* FillBar(eng::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);

// A hidden full-screen panel named `name` with a Loading component that loads `sceneName` and
// fills its bar ("fillBar") when the panel is shown.
Loading* LoadingPanel(eng::Object* root, const std::string& name, const std::string& sceneName,
                      const std::string& caption, float delay = 0.3f);

// A countdown panel (hidden) with its message text (named "message") and a busy bar ("Fillbar").
eng::Text* CountdownPanel(eng::Object* root, const std::string& name);

// A big menu button with an icon on the left of its caption.
eng::Button* IconButton(eng::Object* parent, const std::string& name, const std::string& caption,
                        const std::string& icon, glm::vec2 size, glm::vec4 color = UiKit::kAccent,
                        glm::vec4 ink = UiKit::kInk);

}  // namespace Scenes
