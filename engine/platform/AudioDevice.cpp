#include "engine/platform/AudioDevice.h"

#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(Mix mix, int sampleRate) {
  close();
  mix_ = std::move(mix);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("no audio device (") + SDL_GetError() + "); running silent");
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::callback;
  want.userdata = this;
  // No allowed changes: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::warning(std::string("no audio device (") + SDL_GetError() + "); running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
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
