// render_clips [folder] [--pitch-checks]
// Synthesises every game clip, reports how long each took, and writes it to <folder>/<name>.wav
// (default build/clips). With --pitch-checks it also renders the engine loops through the mixer
// at several pitch settings (mix_<clip>_p<pitch>.wav, stereo) to check that pitch follows.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/Clips/GameClips.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "tools/audio/WavFile.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Plays one clip through a mixer of its own, as the game would hear it, and writes the stereo
// result; returns false if the file can't be written.
bool renderThroughMixer(const eng::ClipPtr& clip, float pitch, float seconds, const std::string& path) {
  eng::Mixer mixer;
  mixer.setSampleRate(44100);
  eng::VoiceParams p;
  p.pitch = pitch;
  // Looping keeps the voice sounding when the clip is shorter than the requested time, which a
  // higher pitch makes likelier.
  p.loop = true;
  mixer.start(clip, p);
  // Two floats per frame: 3 s at 44100 Hz is 132300 frames, or 264600 floats.
  std::vector<float> out(size_t(seconds * 44100) * 2);
  for (size_t at = 0; at < out.size() / 2; at += 1024) {
    // The last block is cut to what remains, so the mixer can't write past the end: 132300 frames
    // make 129 blocks of 1024 and one of 204.
    int frames = int(std::min<size_t>(1024, out.size() / 2 - at));
    mixer.mix(out.data() + 2 * at, frames);
  }
  return tools::writeWav(path, out, 2, 44100);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "build/clips";
  bool pitchChecks = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--pitch-checks") pitchChecks = true;
    else if (a == "-h" || a == "--help") {
      std::printf("usage: render_clips [folder] [--pitch-checks]\n");
      return 0;
    } else folder = a;
  }
  // With an error code the call doesn't throw, and a folder that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }

  double total = 0;
  int failures = 0;
  std::printf("%-18s %8s %8s %7s %9s\n", "clip", "seconds", "peak", "rms", "synth ms");
  for (const Clips::GameClipInfo& info : Clips::gameClips()) {
    auto t0 = Clock::now();
    eng::ClipPtr clip = Clips::synthesizeClip(info.name);
    // Taken right after synthesis, so decoding, measuring and writing the file aren't counted.
    double ms = msSince(t0);
    total += ms;
    if (!clip) {
      std::fprintf(stderr, "no recipe for %s\n", info.name.c_str());
      // A failed clip is counted and the loop goes on, so one run reports every problem; the count
      // only decides the exit code.
      ++failures;
      continue;
    }
    const std::vector<float> s = clip->decoded();
    std::printf("%-18s %8.3f %8.3f %7.3f %9.2f%s\n", info.name.c_str(), clip->length(), eng::synth::peak(s),
                eng::synth::rms(s), ms, info.loop ? "  loop" : "");
    // Written as mono at the clip's own rate, unlike the mixer renders, which are stereo at 44100
    // Hz.
    if (!tools::writeWav(folder + "/" + info.name + ".wav", s, 1, clip->sampleRate)) {
      std::fprintf(stderr, "cannot write %s\n", info.name.c_str());
      ++failures;
    }
  }
  std::printf("total synthesis: %.1f ms for %zu clips\n", total, Clips::gameClips().size());

  if (pitchChecks) {
    for (const char* name : {"engine_car", "engine_bike", "engine_boat", "engine_heli", "engine_plane"}) {
      eng::ClipPtr clip = Clips::synthesizeClip(name);
      for (float pitch : {0.6f, 1.0f, 1.6f}) {
        char path[512];
        // One decimal is enough to keep the three pitches apart, as in mix_engine_car_p0.6.wav;
        // five clips give 15 files.
        std::snprintf(path, sizeof path, "%s/mix_%s_p%.1f.wav", folder.c_str(), name, pitch);
        if (!renderThroughMixer(clip, pitch, 3.0f, path)) ++failures;
      }
    }
  }
  return failures ? 1 : 0;
}
