#pragma once
// `veltram --record FILE`: writes the play as a play script (docs/scripting.md): the start (scene,
// scheme, seed, frame time, screen), the store as it was at the start, and every keyboard, mouse,
// wheel and touch input at its frame. Replaying it reaches the same state report, because the
// recorded run steps at a fixed frame time as scripts do.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

class Recorder {
public:
  struct Start {
    std::string scene;
    bool touch = false;
    unsigned long long seed = 1;
    double frameTime = 1.0 / 60.0;
    int width = 1920, height = 1080;
  };
  // False when the file cannot be written.
  bool open(const std::string& path, const Start& start);
  // From the host's input hook, before frame `frame` latches its input: writes what the previous
  // frame latched.
  void beforeFrame(std::int64_t frame);
  // After the last frame.
  void finish(std::int64_t framesRun);

private:
  void capture(std::int64_t frame);

  std::ofstream out_;
  std::int64_t written_ = 0;  // frames the script has waited through so far
  std::map<std::string, bool> keys_;
  bool buttons_[3] = {false, false, false};
  glm::vec2 mouse_{0.0f};
  std::map<int, glm::vec2> touches_;
};

}  // namespace app
