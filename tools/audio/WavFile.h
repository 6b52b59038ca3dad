#pragma once
// Minimal 16-bit PCM WAV writer for the clip renderer.
#include <string>
#include <vector>

namespace tools {

// `samples` interleaved when channels is 2. Returns false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace tools
