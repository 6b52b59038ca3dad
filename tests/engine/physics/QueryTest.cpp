/*
 * Places a few colliders by hand, asks the static Physics queries about them and checks which one
 * answers, where and with what normal. Several tests query straight after building, with no frame
 * in between, so new colliders must be visible to queries at once. Other tests run a frame first,
 * because they involve a body or a moved transform.
 */
#include <algorithm>

#include "PhysicsTestSupport.h"

using namespace eng;
using namespace phystest;

namespace {

struct QueryTest : PhysicsTest {
  // Sorted so that the tests do not depend on the order of results. Duplicates are kept, so an
  // object with two colliders shows up twice.
  std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(QueryTest, RaysFollowLayerMasksAndSkipTriggersUnlessAsked) {
  Object* near = box("Near", {0, 0, 5}, {1, 1, 1});
  near->setLayer(3);
  Object* zone = box("Zone", {0, 0, 7}, {1, 1, 1});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  Object* far = box("Far", {0, 0, 10}, {1, 1, 1});
  far->setTag("Car");

  // The ray meets Near at z = 4.5, Zone at 6.5 and Far at 9.5. Masking out layer 3 removes Near,
  // and then the trigger setting decides between Zone and Far. No object is on layer 5, so that
  // mask finds nothing even with triggers included.
  struct Case {
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* expected;
  } cases[] = {
      {Physics::AllLayers, QueryTriggers::Ignore, "Near"},
      {~(1u << 3), QueryTriggers::Ignore, "Far"},
      {~(1u << 3), QueryTriggers::Collide, "Zone"},
      {1u << 3, QueryTriggers::Ignore, "Near"},
      {1u << 5, QueryTriggers::Collide, ""},
  };
  for (const Case& c : cases) {
    auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.triggers);
    if (!*c.expected) {
      EXPECT_FALSE(hit) << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << c.expected;
    EXPECT_EQ(hit->object->name(), c.expected);
  }
  // The direction has length 2, yet the distance must come back in metres: 9.5 to the face of Far,
  // not 4.75 direction lengths.
  auto hit = Physics::raycast({0, 0, 0}, {0, 0, 2}, 100.0f, ~(1u << 3));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->object->tag(), "Car");
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "max distance";
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0})) << "zero direction";

  // Results must come nearest first, which the three index checks rely on.
  auto all = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers, QueryTriggers::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].object, near);
  EXPECT_EQ(all[1].object, zone);
  EXPECT_EQ(all[2].object, far);
}

TEST_F(QueryTest, RaysFromInsideAColliderAndIgnoredBodiesPassThrough) {
  Object* car = box("Car", {0, 1, 0}, {2, 1.5f, 4});
  RigidBody* rb = body(car, 1000.0f);
  rb->setKinematic(true);
  Object* other = box("OtherCar", {0, 1, 8}, {2, 1.5f, 4});
  frames(1);
  auto hit = Physics::raycast({0, 1.2f, 0}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, other) << "the ray starts inside the car and leaves it unseen";
  // The last argument names a body to ignore. The next query repeats the same ray without it and
  // hits the car, which proves the car was in the way.
  hit = Physics::raycast({0, 1.2f, -5}, {0, 0, 1}, 20.0f, Physics::AllLayers, QueryTriggers::Ignore, {rb, nullptr});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, other);
  hit = Physics::raycast({0, 1.2f, -5}, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, car);
  EXPECT_EQ(hit->rigidbody, rb);
}

TEST_F(QueryTest, RayNamesTheChildColliderOfACompound) {
  Object* truck = make("Truck", {0, 2, 0});
  RigidBody* rb = body(truck, 500.0f);
  // One step of gravity would drop the truck by about 4 mm (9.81 × 0.02²), more than the 1 mm
  // allowed for the bed's top at y = 2.5.
  rb->setUseGravity(false);
  make("Cab", {0, 0, 2}, truck)->addComponent<BoxCollider>(glm::vec3(2, 2, 1));
  make("Bed", {0, 0, -2}, truck)->addComponent<BoxCollider>(glm::vec3(2, 1, 3));
  frames(1);
  auto cab = Physics::raycast({0, 2, 10}, {0, 0, -1});
  ASSERT_TRUE(cab);
  EXPECT_EQ(cab->object->name(), "Cab");
  EXPECT_EQ(cab->rigidbody, rb);
  auto bed = Physics::raycast({0, 10, -2}, {0, -1, 0});
  ASSERT_TRUE(bed);
  EXPECT_EQ(bed->object->name(), "Bed");
  EXPECT_NEAR(bed->point.y, 2.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFindsEveryColliderOnceByItsSurface) {
  // Blast of radius 15 at the origin: surfaces at 14 m are in, at 16 m out.
  Object* in = box("In", {14.5f, 0, 0}, {1, 1, 1});
  box("Out", {0, 0, 16.5f}, {1, 1, 1});
  // The sphere's surface is 13.5 m from the origin and the box's 13.75 m, so both colliders are in
  // range and the name is expected twice.
  Object* multi = make("Multi", {-14.0f, 0, 0});
  multi->addComponent<SphereCollider>(0.5f);
  multi->addComponent<BoxCollider>(glm::vec3(0.5f));
  Object* zone = box("Zone", {0, 14.5f, 0}, {1, 1, 1});
  zone->getComponent<BoxCollider>()->setTrigger(true);
  Object* masked = box("Masked", {0, -14.5f, 0}, {1, 1, 1});
  masked->setLayer(4);
  (void)in;

  auto hits = Physics::overlapSphere({0, 0, 0}, 15.0f);
  EXPECT_EQ(names(hits), (std::vector<std::string>{"In", "Masked", "Multi", "Multi"}));
  EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 15.0f, ~(1u << 4), QueryTriggers::Collide)),
            (std::vector<std::string>{"In", "Multi", "Multi", "Zone"}));
  EXPECT_TRUE(Physics::checkSphere({14.8f, 0, 0}, 0.5f));
  EXPECT_FALSE(Physics::checkSphere({14.8f, 3, 0}, 0.5f));
  EXPECT_FALSE(Physics::checkSphere({0, 14.5f, 0}, 0.2f)) << "triggers skipped";
}

TEST_F(QueryTest, SphereCastAndGroundMesh) {
  auto mesh = std::make_shared<CollisionMesh>();
  // The order 0, 2, 1 gives edges (100, 0, 100) and (100, 0, 0), whose cross product points along
  // +y, so the front of the square faces up.
  mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
  mesh->indices = {0, 2, 1, 0, 3, 2, 7, 8, 9};  // the last triangle is broken and dropped
  Object* g = make("City", {0, 0, 0});
  g->addComponent<MeshCollider>(mesh);
  Object* post = box("Post", {0, 1, 10}, {0.2f, 2, 0.2f});

  auto down = Physics::raycast({3, 10, 3}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object, g);
  EXPECT_NEAR(down->point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-3f);
  auto up = Physics::raycast({3, -5, 3}, {0, 1, 0});
  ASSERT_TRUE(up) << "triangles answer from both sides";
  EXPECT_NEAR(up->normal.y, -1.0f, 1e-3f);

  // A ray 0.4 m beside the post misses it; a 0.5 m sphere along it hits.
  EXPECT_FALSE(Physics::raycast({0.4f, 1, 0}, {0, 0, 1}, 20.0f));
  auto cast = Physics::sphereCast({0.4f, 1, 0}, 0.5f, {0, 0, 1}, 20.0f);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->object, post);
  // The post's near edge is at x = 0.1, z = 9.9, which is 0.3 m to the side of the sphere's path.
  // A 0.5 m sphere touches it when its centre is 0.4 m short of that edge, at z = 9.5. Its lowest
  // point stays at y = 0.5, clear of the ground mesh.
  EXPECT_NEAR(cast->distance, 10.0f - 0.1f - std::sqrt(0.25f - 0.09f), 0.02f);
  EXPECT_FALSE(Physics::sphereCast({0, 3, 0}, 0.5f, {0, 0, 1}, 20.0f)) << "above the post";
  EXPECT_TRUE(Log::contains("bad triangle indices"));
}

TEST_F(QueryTest, QueriesSeeTransformsWrittenThisFrameAfterSync) {
  Object* crate = box("Crate", {0, 0, 5}, {1, 1, 1});
  frames(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  crate->transform().setPosition({30, 0, 5});
  // Pushes the new pose to the physics side without a step, so the next ray no longer finds the
  // crate at its old place.
  Physics::syncTransforms();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}));
  frames(1);
  EXPECT_TRUE(Physics::raycast({30, 0, 0}, {0, 0, 1}));
  crate->setActive(false);
  EXPECT_FALSE(Physics::raycast({30, 0, 0}, {0, 0, 1})) << "hidden colliders leave at once";
}
