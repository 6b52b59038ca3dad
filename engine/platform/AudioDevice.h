#pragma once
// The SDL audio device: 44.1 kHz stereo float, pulling from a callback on SDL's audio thread.
// Without a usable device it logs one line and stays silent; the game runs the same.
#include <functional>

namespace eng {

class AudioDevice {
public:
  using Mix = std::function<void(float* interleavedStereo, int frames)>;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool open(Mix mix, int sampleRate = 44100);
  void close();
  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return rate_; }
  // Paused while the application is in the background.
  void setPaused(bool paused);

private:
  static void callback(void* self, unsigned char* stream, int bytes);
  bool openDevice(int sampleRate);
  Mix mix_;
  unsigned device_ = 0;
  int rate_ = 0;
  bool subsystem_ = false;
  bool driverInit_ = false;
};

}  // namespace eng
