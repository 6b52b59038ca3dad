#pragma once
// One stored value. The store keeps exactly one type per key; the fields that do not
// belong to `type` stay at their zero values.
#include <string>

namespace eng {

enum class StoreValueType { None, Int, Float, String };

struct StoreValue {
  StoreValueType type = StoreValueType::None;
  int i = 0;
  float f = 0.f;
  std::string s;
};

}  // namespace eng
