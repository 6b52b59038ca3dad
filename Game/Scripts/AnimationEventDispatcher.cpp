/*
 * Registers four operations by name and links the two components at run time: a listener hands its
 * state's enter and exit to the dispatcher on the same object, which then runs the handlers on its
 * events.
 */
#include "Game/Scripts/AnimationEventDispatcher.h"

#include "engine/core/Object.h"
#include "engine/core/Operations.h"

static const eng::OperationRegistrar<AnimationEventDispatcher> kDispatcherOps{
    {"InvokeStart", &AnimationEventDispatcher::InvokeStart}, {"InvokeEnd", &AnimationEventDispatcher::InvokeEnd}};
static const eng::OperationRegistrar<AnimationStateListener> kListenerOps{
    {"OnStateEnter", &AnimationStateListener::OnStateEnter}, {"OnStateExit", &AnimationStateListener::OnStateExit}};

void AnimationStateListener::OnStateEnter() {
  // Looked up anew on each call; without a dispatcher the call does nothing.
  if (auto* d = getComponent<AnimationEventDispatcher>()) d->InvokeStart();
}

void AnimationStateListener::OnStateExit() {
  if (auto* d = getComponent<AnimationEventDispatcher>()) d->InvokeEnd();
}

AnimationEventDispatcher::~AnimationEventDispatcher() = default;
AnimationStateListener::~AnimationStateListener() = default;

void AnimationEventDispatcher::InvokeStart() { OnAnimationStart.invoke(); }
void AnimationEventDispatcher::InvokeEnd() { OnAnimationEnd.invoke(); }
