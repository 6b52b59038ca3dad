/*
 * Reads the city's boxes from a JSON file, checking each as it goes. The first problem ends the
 * load and drops the boxes read so far, so a caller gets the whole layout or an empty list.
 */
#include "bench/city_frame/CityLayout.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace cityframe {

std::vector<CityBox> loadCityLayout(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return std::vector<CityBox>{};
  };
  std::ifstream in(path);
  if (!in) return fail("cannot be read");
  // With exceptions turned off by the last argument, bad text yields a discarded value, tested
  // next.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return fail("is not valid JSON");
  if (!doc.is_object() || !doc.contains("boxes") || !doc["boxes"].is_array())
    return fail("has no \"boxes\" array");
  std::vector<CityBox> boxes;
  for (const auto& b : doc["boxes"]) {
    // Every earlier box was kept, so the list's size is the zero-based index of this one.
    if (!b.is_array() || b.size() != 6) return fail("box " + std::to_string(boxes.size()) + " is not six numbers");
    float v[6];
    for (size_t i = 0; i < 6; ++i) {
      if (!b[i].is_number()) return fail("box " + std::to_string(boxes.size()) + " holds a non-number");
      v[i] = b[i].get<float>();
      if (!std::isfinite(v[i])) return fail("box " + std::to_string(boxes.size()) + " holds a non-finite number");
    }
    if (!(v[3] > 0.0f && v[4] > 0.0f && v[5] > 0.0f))
      return fail("box " + std::to_string(boxes.size()) + " has a half extent that is not positive");
    boxes.push_back({{v[0], v[1], v[2]}, {v[3], v[4], v[5]}});
  }
  if (boxes.empty()) return fail("has no boxes");
  return boxes;
}

}  // namespace cityframe
