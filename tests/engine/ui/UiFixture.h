#pragma once
// A scene with one canvas (reference 1920 × 1080, match 0.5) on a 1920 × 1080 screen, and a
// component that records the pointer events it is sent.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFactory.h"

namespace uitest {

struct Recorder : eng::Component {
  struct Event {
    char kind;  // 'd'own, 'm'ove (drag), 'u'p
    int pointer;
    glm::vec2 position, delta;
    bool click, canceled;
  };
  std::vector<Event> events;

  void note(char k, const eng::PointerEvent& e) {
    events.push_back({k, e.pointerId, e.position, e.delta, e.click, e.canceled});
  }
  void OnPointerDown(const eng::PointerEvent& e) override { note('d', e); }
  void OnDrag(const eng::PointerEvent& e) override { note('m', e); }
  void OnPointerUp(const eng::PointerEvent& e) override { note('u', e); }

  // "d0 m0 u0+" : kind, pointer id, '+' for a click, '!' for a cancel.
  std::string trace() const {
    std::string s;
    for (auto& e : events) {
      if (!s.empty()) s += ' ';
      s += e.kind;
      s += std::to_string(e.pointer);
      if (e.click) s += '+';
      if (e.canceled) s += '!';
    }
    return s;
  }
};

class UiTest : public ::testing::Test {
protected:
  void SetUp() override {
    eng::Log::setEcho(false);
    eng::Log::clear();
    eng::Screen::reset();
    eng::Input::reset();
    eng::Ui::reset();
  }

  // Loads a scene with a canvas and lets `build` add widgets under it.
  void build(const std::function<void(eng::Object& canvas)>& fill) {
    app.scenes().add("UiTest", [this, fill](eng::Scene& s) {
      canvas = eng::UiFactory::canvas(s, "Canvas");
      fill(canvas->object());
    });
    app.scenes().loadNow("UiTest");
  }

public:
  // An image placed with its bottom-left corner at `pos` (canvas units).
  static eng::Image* box(eng::Object& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    eng::Image* img = eng::UiFactory::image(&parent, name);
    auto* rt = img->getComponent<eng::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return img;
  }

protected:
  static eng::Object* find(const std::string& name) { return eng::World::current().find(name); }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) app.frame(1.0 / 60.0);
  }

  eng::App app;
  eng::Canvas* canvas = nullptr;
};

}  // namespace uitest
