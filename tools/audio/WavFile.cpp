/*
 * Writes float samples as a 44-byte RIFF header followed by 16-bit PCM. The format is
 * little-endian, so put32 and put16 emit the low byte first whatever the host's byte order.
 */
#include "tools/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tools {

namespace {
void put32(std::ofstream& f, std::uint32_t v) {
  char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
  f.write(b, 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
  f.write(b, 2);
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 of header minus 8 is 36.
  put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, std::uint16_t(channels));
  put32(f, std::uint32_t(sampleRate));
  put32(f, std::uint32_t(sampleRate * channels * 2));
  put16(f, std::uint16_t(channels * 2));
  put16(f, 16);
  f.write("data", 4);
  put32(f, dataBytes);
  for (float s : samples) {
    // NaN and infinities become silence, and louder samples clip instead of wrapping round. 0.5 is
    // stored as 16384, -1 as -32767.
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    put16(f, std::uint16_t(std::int16_t(std::lround(c * 32767.0f))));
  }
  return bool(f);
}

}  // namespace tools
