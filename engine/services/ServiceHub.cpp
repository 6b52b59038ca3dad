#include "engine/services/ServiceHub.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/services/ConsentService.h"
#include "engine/services/FallbackAdNetwork.h"
#include "engine/services/FullScreenAdView.h"
#include "engine/services/PrimaryAdNetwork.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFactory.h"

namespace eng {

ServiceHub::ServiceHub(Scene& persistentScene)
    : scene_(persistentScene),
      primary_(std::make_unique<PrimaryAdNetwork>(*this)),
      fallback_(std::make_unique<FallbackAdNetwork>(*this)),
      consent_(std::make_unique<ConsentService>(*this)),
      remote_(std::make_unique<RemoteConfigService>(*this)),
      fullScreen_(std::make_unique<FullScreenAdView>(*this)) {
  // The game lays out around the banners: the reserver finds the hub anew at every ask, so it
  // never outlives it.
  SafeArea::addReserver([] {
    ServiceHub* hub = App::exists() ? App::current().scenes().persistent().findSystem<ServiceHub>() : nullptr;
    return hub ? hub->primary().reservation() : Reservation{};
  });
}

ServiceHub::~ServiceHub() = default;

ServiceHub& ServiceHub::current() { return App::current().scenes().persistent().system<ServiceHub>(); }

// Both limits must pass. Posted at frame 10 with frames 0, the entry gets dueFrame 11; a negative
// realSeconds counts as zero.
void ServiceHub::post(std::function<void()> fn, int frames, float realSeconds) {
  std::int64_t due = Time::frameCount() + std::max(1, frames);
  queue_.push_back({due, Time::unscaledTime() + std::max(0.0f, realSeconds), serial_++, std::move(fn)});
}

Object& ServiceHub::overlayRoot() {
  if (!canvas_) {
    Canvas* c = UiFactory::canvas(scene_, "ServicesOverlay", {float(Screen::width()), float(Screen::height())},
                                  0.5f, kSortOrder);
    c->honoursSafeArea = false;  // the banners are what the safe area leaves out
    canvas_ = c;
  }
  return canvas_->object();
}

void ServiceHub::preLateUpdate(float) {
  // Callbacks may post more; those wait for a later frame.
  std::int64_t frame = Time::frameCount();
  double now = Time::unscaledTime();
  std::vector<Entry> due;
  auto isDue = [&](const Entry& e) { return e.dueFrame <= frame && e.dueTime <= now; };
  // Due entries leave queue_ before one runs, because a callback that posts would grow the vector
  // under this loop.
  for (auto& e : queue_)
    if (isDue(e)) due.push_back(std::move(e));
  // The move empties fn but leaves the due numbers intact, so isDue still picks out the entries
  // just taken.
  std::erase_if(queue_, [&](const Entry& e) { return !e.fn || isDue(e); });
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
  for (auto& e : due) e.fn();

  if (canvas_) canvas_->referenceResolution = {float(Screen::width()), float(Screen::height())};
  for (auto& tick : tickers_) tick();
}

void ServiceHub::drawOverlay(Batch2D& batch, int, int) {
  // The game's canvases of the active scene draw after the persistent scene's; the services'
  // canvas is drawn once more here so an ad or the consent form covers everything.
  Canvas* c = canvas_.get();
  if (!c || !c->isActiveAndEnabled()) return;
  c->sync();
  UiDrawContext ctx{batch, *c, c->scaleFactor()};
  // Depth-first walk: a parent draws before its children, and pushing them in reverse makes the
  // first child pop first, so later siblings land on top. An inactive object drops its whole
  // subtree.
  std::vector<Object*> stack{&c->object()};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    for (auto& comp : o->components())
      if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isActiveAndEnabled()) g->draw(ctx);
    const auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
  }
  Font::commitAll();
}

}  // namespace eng
