// Particle emission, lifetimes, play and stop, spaces and forces (CPU simulation, no GL).
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Runs particle systems through whole app frames in an empty scene, with a fixed random seed so
// the results repeat. Tests get a system from make, which applies their settings before it starts,
// then move time on with frames and look at the particles. The member app is built before the
// constructor body runs, so scenes can be added there. Most expected counts are rate times elapsed
// time, which works because particles live 10 s unless a test sets another lifetime.
struct ParticleTest : ::testing::Test {
  ParticleTest() {
    eng::Log::setEcho(false);
    eng::Random::seed(7);
    app.scenes().add("S", [](eng::Scene&) {});
    app.scenes().loadNow("S");
  }
  // A system that plays on creation; configure it in `setup` (before it is enabled).
  eng::ParticleSystem* make(const std::function<void(eng::ParticleSystem&)>& setup = {}) {
    eng::Object* o = app.scenes().active()->createObject("Fx");
    // Inside the batch the new component is not enabled yet. Without it the system would start
    // playing with its default values before setup had changed them.
    app.world().beginBatch();
    auto* p = o->addComponent<eng::ParticleSystem>();
    // These defaults are set before setup runs so that a test can override them. A long lifetime
    // and no speed keep particles alive and in place while they are counted.
    p->startLifetime = 10;
    p->startSpeed = 0;
    if (setup) setup(*p);
    app.world().endBatch();
    return p;
  }
  // With the default step ten frames make one second.
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) app.frame(dt);
  }
  eng::App app;
};

TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
  // This is 2.5 particles a frame, so the fraction has to be carried over. Rounding down in each
  // frame would give 20 after ten frames, not 25.
  auto* p = make([](eng::ParticleSystem& s) { s.rateOverTime = 25; });
  EXPECT_TRUE(p->isPlaying());
  frames(10);
  EXPECT_EQ(p->particleCount(), 25);
  frames(10);
  EXPECT_EQ(p->particleCount(), 50);
  EXPECT_EQ(p->totalEmitted(), 50);
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndCapsHold) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 0;
    s.duration = 1.0f;
    // The fields are time, count, cycles and interval. One cycle thus emits 30 + 5 + 5 = 40
    // particles.
    s.bursts = {{0.0f, 30, 1, 0.01f}, {0.5f, 5, 2, 0.2f}};  // 30 at 0; 5 at 0.5 and 0.7
  });
  frames(9);  // most of the first cycle
  EXPECT_EQ(p->particleCount(), 40);
  frames(10);  // the looping second cycle fires them again
  EXPECT_EQ(p->particleCount(), 80);
  // The cap changes while 80 particles are alive. The third cycle would add 40 more, but there is
  // room for just ten.
  p->maxParticles = 90;
  frames(10);
  EXPECT_EQ(p->particleCount(), 90);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 0;
    // The lifetime falls between two frame times, so float rounding cannot decide whether the
    // particles are alive at 0.5 s or gone at 0.6 s.
    s.startLifetime = 0.55f;
    s.looping = false;
    s.duration = 0.3f;
    s.bursts = {{0.0f, 12}};
  });
  frames(6);  // emitted in the first frame, 0.5 s old now
  EXPECT_EQ(p->particleCount(), 12);
  // The 0.3 s duration is over by now, yet the system counts as playing while its particles live.
  EXPECT_TRUE(p->isPlaying());
  frames(1);
  EXPECT_EQ(p->particleCount(), 0);
  // A one-shot effect stops playing once its last particle is gone.
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, StopEndsEmissionButLetsParticlesLive) {
  auto* p = make([](eng::ParticleSystem& s) { s.rateOverTime = 10; });
  frames(10);
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  // This second passes without emission, and the ten particles are still well inside their 10 s
  // lifetime.
  frames(10);
  EXPECT_EQ(p->particleCount(), 10);
  p->play();  // rain told to play again
  p->play();  // and again: no restart
  frames(10);
  // The ten old particles are still there beside ten new ones. A play that restarted the system
  // could lose some of them.
  EXPECT_EQ(p->particleCount(), 20);
  p->stop(eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleTest, NotPlayingOnAwakeWaitsForPlayAndEmitWorksAnyway) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.playOnAwake = false;
    s.rateOverTime = 10;
  });
  frames(10);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 0);
  // emit adds its particles at once, without a frame in between and without starting the system.
  p->emit(7);
  EXPECT_EQ(p->particleCount(), 7);
}

TEST_F(ParticleTest, FrozenTimeFreezesParticlesAndHidingClearsThem) {
  auto* p = make([](eng::ParticleSystem& s) { s.rateOverTime = 10; });
  frames(5);
  // Frames still run at scale 0 but no game time passes. At 10 a second they would otherwise have
  // added ten particles.
  eng::Time::setTimeScale(0);
  frames(10);
  EXPECT_EQ(p->particleCount(), 5);
  eng::Time::setTimeScale(1);
  // Deactivating the object clears the particles right away; the check below runs no frame first.
  p->object().setActive(false);
  EXPECT_EQ(p->particleCount(), 0);
  p->object().setActive(true);  // plays again on being shown
  frames(5);
  EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(ParticleTest, StartDelayHoldsTheFirstEmission) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 10;
    // After five frames 0.05 s is left for emission, 0.5 of a particle, so none appears. After ten
    // it is 0.55 s, 5.5 particles, of which five are out.
    s.startDelay = 0.45f;
  });
  frames(5);  // 0.05 s of emission
  EXPECT_EQ(p->particleCount(), 0);
  frames(5);  // 0.55 s
  EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(ParticleTest, WorldParticlesStayBehindLocalOnesFollow) {
  auto* world = make([](eng::ParticleSystem& s) {
    s.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    s.rateOverTime = 0;
    s.shape = eng::ParticleSystem::Shape::Point;
  });
  auto* local = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 0;
    s.shape = eng::ParticleSystem::Shape::Point;
  });
  // Both are emitted while their objects stand at the origin, and with a point shape and no speed
  // nothing but the move below can change where they are.
  world->emit(1);
  local->emit(1);
  world->transform().setPosition({10, 0, 0});
  local->transform().setPosition({10, 0, 0});
  frames(1);
  EXPECT_NEAR(world->particles()[0].position.x, 0.0f, 1e-5f);  // where it was emitted
  EXPECT_NEAR(local->particles()[0].position.x, 0.0f, 1e-5f);  // relative to the moved object
  EXPECT_NEAR(local->transform().transformPoint(local->particles()[0].position).x, 10.0f, 1e-5f);
}

TEST_F(ParticleTest, GravityAndSpeedMoveParticles) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    s.rateOverTime = 0;
    // With no angle and no radius the particle leaves from the object's origin straight along the
    // cone's axis, so sideways movement would show as an error in x.
    s.startSpeed = 5;
    s.angle = 0;
    s.radius = 0;
    s.gravityModifier = 1;
  });
  p->transform().setEulerAngles({-90, 0, 0});  // the cone points up
  p->emit(1);
  // Half a second leaves 5 - 4.905 = 0.095 m/s, so the particle is close to its highest point and
  // still above the start.
  frames(5);
  const auto& q = p->particles()[0];
  // Up at 5 m/s, slowed by 9.81 m/s² for half a second (explicit steps).
  EXPECT_NEAR(q.velocity.y, 5.0f - 9.81f * 0.5f, 1e-3f);
  EXPECT_GT(q.position.y, 0.0f);
  EXPECT_NEAR(q.position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, ColourAndSizeFadeOverTheLifetime) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 0;
    s.startLifetime = 1;
    s.startColor = glm::vec4(1, 0.5f, 0.5f, 1);
    s.endColor = {1, 1, 1, 0};
    s.startSize = 2;
    s.endSize = 0.5f;
  });
  p->emit(1);
  frames(5);
  EXPECT_NEAR(p->particles()[0].color.a, 0.5f, 1e-4f);
  // endSize is a factor on the start size, not a size in itself. Halfway through life the factor
  // is 0.75, so 2 becomes 1.5; a blend from 2 to 0.5 would give 1.25.
  EXPECT_NEAR(p->particles()[0].size, 1.5f, 1e-4f);
}

TEST_F(ParticleTest, BoundsHoldEveryParticleInTheWorld) {
  auto* p = make([](eng::ParticleSystem& s) {
    s.rateOverTime = 0;
    s.shape = eng::ParticleSystem::Shape::Sphere;
    s.radius = 3;
    s.startSize = 0.5f;
  });
  p->transform().setPosition({100, 0, 0});
  EXPECT_TRUE(p->bounds().empty);
  p->emit(50);
  frames(1);
  eng::Bounds b = p->bounds();
  // Particle positions here are relative to the object, while bounds are in world space, hence the
  // transform before the comparison.
  for (const auto& q : p->particles()) EXPECT_TRUE(b.contains(p->transform().transformPoint(q.position)));
  // The box must also stay close to the particles. A sphere of radius 3 around x = 100 reaches
  // down to 97, and the limit leaves room for the particle size.
  EXPECT_GT(b.min.x, 96.0f - 0.5f - 1e-3f);
  p->clear();
  EXPECT_TRUE(p->bounds().empty);
}

TEST_F(ParticleTest, AbsurdRatesFillTheSystemAndNoMore) {
  auto* p = make([](eng::ParticleSystem& s) {
    // This asks for 1e11 particles in a frame, more than a 32-bit int can hold. The amount must be
    // limited to the free room before it becomes an integer, since converting an out of range
    // float is undefined.
    s.rateOverTime = 1e12f;
    s.maxParticles = 500;
    s.bursts = {{0.0f, 2000000000}};
  });
  frames(3);
  EXPECT_EQ(p->particleCount(), 500);
  p->emit(1 << 30);
  EXPECT_EQ(p->particleCount(), 500);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
  auto run = [&] {
    // Seeding inside the lambda gives both runs the same random sequence, whichever argument of
    // EXPECT_EQ is evaluated first.
    eng::Random::seed(42);
    auto* p = make([](eng::ParticleSystem& s) {
      // Two values make a range from which the speed is drawn, so velocities depend on the seed as
      // well as positions.
      s.startSpeed = {1, 9};
      s.shape = eng::ParticleSystem::Shape::Sphere;
    });
    p->emit(20);
    glm::vec3 sum{0};
    for (auto& q : p->particles()) sum += q.position + q.velocity;
    return sum;
  };
  // Exact float equality is right here: both runs do the same operations in the same order.
  EXPECT_EQ(run(), run());
}

}  // namespace
