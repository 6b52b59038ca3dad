#pragma once
// Turns animation moments of a UI element into events: a clip's events (or an
// AnimationStateListener) call InvokeStart and InvokeEnd, which run the handlers the scene put
// on OnAnimationStart and OnAnimationEnd.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

class AnimationEventDispatcher : public eng::Behaviour {
public:
  eng::UiEvent<> OnAnimationStart;
  eng::UiEvent<> OnAnimationEnd;

  void InvokeStart();
  void InvokeEnd();
  // Out of line, so that the operations registered beside it are always linked in.
  ~AnimationEventDispatcher() override;
};

// Attached to the object whose animation state machine enters and leaves the state it listens to
// (the state's enter and exit operations are "OnStateEnter" and "OnStateExit"): raises the start
// and end events of the AnimationEventDispatcher on that object, if there is one.
class AnimationStateListener : public eng::Behaviour {
public:
  void OnStateEnter();
  void OnStateExit();
  ~AnimationStateListener() override;
};
