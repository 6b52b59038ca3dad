#pragma once
// The visible shapes of the rideable vehicles, made of primitives with vertex colours in one
// shared material: car bodies (a saloon and a hatchback, each with cabin, windows, lights and
// bumpers), wheels with a hub and spokes so their turning shows, the motorbike's frame, tank and
// bars, and the boat's hull, deck, windscreen and outboard propellers. Each is built once.
#include <memory>

#include <glm/glm.hpp>

namespace eng {
class Mesh;
class Object;
}  // namespace eng

namespace Scenes {

enum class CarStyle { Saloon, Hatchback };

struct CarPaint {
  CarStyle style = CarStyle::Saloon;
  glm::vec4 body{0.70f, 0.10f, 0.09f, 1.0f};
};

// Adds a MeshRenderer with the look to `o` (origin at the underside of the body, +Z forward).
void AddCarBodyLook(eng::Object& o, const CarPaint& paint);
// A wheel of `radius` and `width`, its axle along local x.
void AddWheelLook(eng::Object& o, float radius, float width);
// The motorbike's frame, tank, seat, forks and bars (origin between the axles at axle height).
void AddBikeLook(eng::Object& o, const glm::vec4& paint);
// The boat's hull and deck (origin at the keel's middle, +Z the bow).
void AddBoatLook(eng::Object& o, const glm::vec4& paint);
// A two-bladed propeller about local z.
void AddPropellerLook(eng::Object& o);

}  // namespace Scenes
