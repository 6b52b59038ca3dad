/*
 * Turns the enabling of a component into a delayed background scene load, with Go registered
 * because OnEnable schedules it by name.
 */
#include "Game/Scripts/Loading.h"

#include "engine/core/App.h"
#include "engine/core/Operations.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"

static const eng::OperationRegistrar<Loading> kLoadingOps{{"Go", &Loading::Go}};

void Loading::OnEnable() { invoke("Go", delay); }

void Loading::Go() { startSequence(load()); }

eng::Sequence Loading::load() {
  co_await eng::NextFrame();
  op_ = eng::App::current().scenes().loadAsync(sceneName);
  if (!op_) co_return;
  // The scene switch is held back until the loop sees 0.9 or more; at 0.92 the bar is filled to
  // 0.92 first, then the switch is released.
  op_->allowSceneActivation = false;
  while (!op_->isDone) {
    if (fillBar) fillBar->setFillAmount(op_->progress);
    if (op_->progress >= 0.9f) op_->allowSceneActivation = true;
    co_await eng::NextFrame();
  }
}
