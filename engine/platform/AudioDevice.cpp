#include "engine/platform/AudioDevice.h"

#include <cstring>

#include <unistd.h>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

AudioDevice::~AudioDevice() { close(); }

namespace {
bool exists(const char* path) { return access(path, F_OK) == 0; }
}  // namespace

bool AudioDevice::open(Mix mix, int sampleRate) {
  close();
  mix_ = std::move(mix);
  if (SDL_getenv("SDL_AUDIODRIVER")) {
    // The user named a driver (dummy, disk, ...): SDL takes it as it is.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::warning(std::string("no audio device (") + SDL_GetError() + "); running silent");
      return false;
    }
    subsystem_ = true;
    if (openDevice(sampleRate)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    Log::warning(std::string("no audio device (") + SDL_GetError() + "); running silent");
    return false;
  }
  // Each real driver in turn; ALSA (and sndio on top of it) and OSS only where their devices
  // exist (ALSA's library prints pages of errors on a machine without a sound card), never the
  // dummy or disk writer.
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    std::string name = SDL_GetAudioDriver(i);
    if (name == "dummy" || name == "disk") continue;
    if ((name == "alsa" || name == "sndio") && !exists("/dev/snd")) continue;  // sndio plays through ALSA here
    if (name == "dsp" && !exists("/dev/dsp")) continue;
    if (SDL_AudioInit(name.c_str()) != 0) continue;
    if (openDevice(sampleRate)) {
      driverInit_ = true;
      return true;
    }
    SDL_AudioQuit();
  }
  Log::warning("no audio device; running silent");
  return false;
}

bool AudioDevice::openDevice(int sampleRate) {
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  // No allowed changes: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) return false;
  device_ = id;
  rate_ = have.freq;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void AudioDevice::close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  if (driverInit_) {
    SDL_AudioQuit();
    driverInit_ = false;
  }
}

void AudioDevice::setPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  int frames = bytes / int(2 * sizeof(float));
  if (d->mix_) d->mix_(reinterpret_cast<float*>(stream), frames);
  else std::memset(stream, 0, size_t(bytes));
}

}  // namespace eng
