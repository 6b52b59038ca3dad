#pragma once
// Templates ("prefabs"): builders that put components and children onto a fresh root object.
// A template is held by a field or registered under a name. The root's placement is given by
// the instantiate call; the builder sets everything else.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Object;

using Template = std::function<void(Object&)>;

class Templates {
public:
  static void add(std::string name, Template builder);
  static const Template* find(std::string_view name);
  static void clear();
};

}  // namespace eng
