#include "app/Recorder.h"

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/Store.h"

namespace app {
namespace {

// Floats written so that reading them back gives the same float.
std::string num(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// A double written in full (the frame time must be the very same number on replay).
std::string exact(double v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

std::string quoted(const std::string& s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

const char* kButtons[] = {"left", "right", "middle"};

}  // namespace

bool Recorder::open(const std::string& path, const Start& s) {
  out_.open(path);
  if (!out_) return false;
  out_ << "# Recorded by veltram --record; replay with: veltram --headless --script " << path << "\n";
  if (!s.scene.empty()) out_ << "start " << s.scene << "\n";
  out_ << "scheme " << (s.touch ? "touch" : "keyboard") << "\n"
       << "seed " << s.seed << "\n"
       << "frametime " << exact(s.frameTime) << "\n"
       << "screen " << s.width << " " << s.height << "\n";
  // The universal time the run starts at (the clock then runs on with the game), so the replay
  // reads the same dates.
  out_ << "platform utc " << eng::PlatformServices::utcIso() << "\n";
  // The store as the run found it, so the replay starts from the same save.
  auto& store = eng::Store::global();
  for (const auto& key : store.keys()) {
    if (key.find_first_of(" \t\"#{") != std::string::npos) continue;  // not a word a script can hold
    switch (store.typeOf(key)) {
      case eng::StoreValueType::Int: out_ << "store int " << key << " " << store.getInt(key) << "\n"; break;
      case eng::StoreValueType::Float: out_ << "store float " << key << " " << num(store.getFloat(key)) << "\n"; break;
      case eng::StoreValueType::String: out_ << "store string " << key << " " << quoted(store.getString(key)) << "\n"; break;
      default: break;
    }
  }
  for (const auto& name : eng::Keyboard::controlNames()) keys_[name] = false;
  return true;
}

void Recorder::capture(std::int64_t frame) {
  std::string lines;
  auto& kb = eng::Input::keyboard();
  for (auto& [name, down] : keys_) {
    if (kb.isPressed(name) != down) {
      down = !down;
      lines += "key " + std::string(down ? "down " : "up ") + name + "\n";
    } else if (!down && kb.wasPressedThisFrame(name)) {
      lines += "key down " + name + "\nkey up " + name + "\n";  // pressed and let go within the frame
    }
  }
  auto& m = eng::Input::mouse();
  // `mouse to` moves the pointer and adds the jump to this frame's motion; the rest is relative.
  glm::vec2 jump = m.position() - mouse_;
  if (m.position() != mouse_) lines += "mouse to " + num(m.position().x) + " " + num(m.position().y) + "\n";
  glm::vec2 rest = m.delta() - jump;
  if (rest != glm::vec2(0.0f)) lines += "mouse move " + num(rest.x) + " " + num(rest.y) + "\n";
  mouse_ = m.position();
  for (int b = 0; b < 3; ++b)
    if (m.isPressed(eng::MouseButton(b)) != buttons_[b]) {
      buttons_[b] = !buttons_[b];
      lines += std::string("mouse ") + (buttons_[b] ? "down " : "up ") + kButtons[b] + "\n";
    }
  if (m.scroll().y != 0) lines += "wheel " + num(m.scroll().y) + "\n";
  for (const auto& t : eng::Input::touchscreen().touches()) {
    std::string at = std::to_string(t.id) + " " + num(t.position.x) + " " + num(t.position.y) + "\n";
    if (t.began) lines += "touch down " + at;
    else if (!t.ended && touches_.count(t.id) && touches_[t.id] != t.position) lines += "touch move " + at;
    if (t.ended) {
      lines += "touch up " + at;
      touches_.erase(t.id);
    } else {
      touches_[t.id] = t.position;
    }
  }
  if (lines.empty()) return;
  if (frame > written_) out_ << "wait frames " << frame - written_ << "\n";
  written_ = frame;
  out_ << lines;
}

void Recorder::beforeFrame(std::int64_t frame) {
  if (out_ && frame > 0) capture(frame - 1);
}

void Recorder::finish(std::int64_t framesRun) {
  if (!out_) return;
  if (framesRun > 0) capture(framesRun - 1);
  if (framesRun > written_) out_ << "wait frames " << framesRun - written_ << "\n";
  out_ << "# the run ended here; add 'report FILE' to write the state it reached\n";
  out_.close();
}

}  // namespace app
