#include "Game/Scripts/Fillbar.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void Fillbar::OnEnable() { startSequence(loop()); }

eng::Sequence Fillbar::loop() {
  if (fillBar) fillBar->setFillAmount(0.0f);
  co_await eng::Wait(startDelay);
  float timer = 0.0f;
  if (fillBar) fillBar->setFillAmount(0.0f);
  // A zero or negative duration would divide by zero; such a bar simply stays full.
  const float d = duration > 0.0f ? duration : 0.0f;
  for (;;) {
    if (timer >= d) timer = 0.0f;
    timer += eng::Time::deltaTime();
    if (fillBar) fillBar->setFillAmount(d > 0.0f ? timer / d : 1.0f);
    co_await eng::NextFrame();
  }
}
