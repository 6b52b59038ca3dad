#pragma once
// The last collisions a vehicle met (other object, its tag, relative speed, when), for the state
// report; bounded, the oldest dropped.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace VeltramSystem {

struct CollisionLog {
  struct Entry {
    std::string other, tag;
    float relativeSpeed = 0.0f;
    std::int64_t frame = 0;
    float time = 0.0f;
  };
  std::vector<Entry> entries;

  void add(const eng::Collision& c) {
    if (entries.size() >= 64) entries.erase(entries.begin(), entries.begin() + 32);
    entries.push_back({c.object ? c.object->name() : "", c.object ? c.object->tag() : "", glm::length(c.relativeVelocity),
                       eng::Time::frameCount(), eng::Time::time()});
  }
};

}  // namespace VeltramSystem
