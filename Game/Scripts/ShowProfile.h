#pragma once
// A read-only card of the stored profile: name, age, gender mark, avatar and flag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class Object;
class Text;
}  // namespace eng

class ShowProfile : public eng::Behaviour {
public:
  std::vector<eng::Sprite> Avatar;
  eng::Image* AvatarBox = nullptr;
  eng::Text* _name = nullptr;
  eng::Text* age = nullptr;
  std::vector<eng::Object*> gender;
  std::vector<eng::Sprite> Country;
  eng::Image* CountryBox = nullptr;

  void Start() override;
};
