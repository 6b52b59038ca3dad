#pragma once
// The order of the scene systems within each pass of a frame (lower first; equal orders keep
// the order the systems were created in). One list, so a new system is placed against the rest.
namespace eng::system_order {

// Input latches its devices before the UI routes the pointers it read.
constexpr int kInput = -200;
// Physics steps, the crowd moves its agents and the UI routes pointers before anything reads
// body poses, agent positions or pressed widgets.
constexpr int kPhysics = -100;
constexpr int kNavigation = -100;
constexpr int kUi = -100;
// Systems that give no order of their own.
constexpr int kDefault = 0;
// Animators and particles follow navigation, so they see where the agents went this frame.
constexpr int kAnimation = 100;
constexpr int kParticles = 100;
// Audio comes after every other system's late work, so sources are heard where they ended up.
constexpr int kAudio = 1000;

}  // namespace eng::system_order
