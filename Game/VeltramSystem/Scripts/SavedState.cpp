/*
 * Converts the hero's position and key list to and from underscore-separated text, and clears the
 * progress of a finished or abandoned game from the store. Both parsers cut the text with the same
 * splitter but differ in strictness: one bad part rejects a whole location, while a bad key is
 * dropped and the rest kept. The text functions never touch the store.
 */
#include "Game/VeltramSystem/Scripts/SavedState.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Game/SaveKeys/SaveKeys.h"
#include "engine/store/Store.h"

namespace VeltramSystem::SavedState {
namespace {

// Shortest text that reads back to the same float, independent of the locale.
std::string formatFloat(float v) {
  // 32 characters exceed the longest shortest-form float, so the result needs no error check.
  // to_chars writes no terminator; the end comes from r.ptr.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::optional<float> parseFloat(std::string_view s) {
  // Guards front() below, which is undefined on an empty view.
  if (s.empty()) return std::nullopt;
  // from_chars does not take a leading '+', which some writers produce.
  if (s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check rejects "12abc", which would otherwise read as 12; isfinite rejects "inf" and
  // "nan", which from_chars accepts.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Keeps empty pieces: "1__2" gives "1", "" and "2", and an empty text gives one empty piece. The
// pieces are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

std::string FormatLocation(const glm::vec3& p) {
  // (1.5, 0, -2) becomes "1.5_0_-2". A number never contains an underscore, so the split is
  // unambiguous.
  return formatFloat(p.x) + "_" + formatFloat(p.y) + "_" + formatFloat(p.z);
}

std::optional<glm::vec3> ParseLocation(std::string_view text) {
  auto parts = split(text, '_');
  // A trailing separator makes a fourth, empty part, so "1_2_3_" is refused.
  if (parts.size() != 3) return std::nullopt;
  auto x = parseFloat(parts[0]), y = parseFloat(parts[1]), z = parseFloat(parts[2]);
  if (!x || !y || !z) return std::nullopt;
  return glm::vec3(*x, *y, *z);
}

std::vector<int> ParseKeys(std::string_view text) {
  std::vector<int> keys;
  for (std::string_view piece : split(text, '_')) {
    if (piece.empty()) continue;
    int v = 0;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // Numbers too large for int are skipped here too. "3__x_7" gives 3 and 7; repeated ids are
    // kept.
    if (r.ec != std::errc() || r.ptr != piece.data() + piece.size()) continue;  // not an integer
    keys.push_back(v);
  }
  return keys;
}

std::string AppendKey(std::string_view text, int id) {
  if (text.empty()) return std::to_string(id);
  return std::string(text) + "_" + std::to_string(id);
}

void ResetForNewGame() {
  auto& store = eng::Store::global();
  // Whatever is not listed survives, so a new piece of per-game progress must be added here.
  for (const char* key : {SaveKeys::Day, SaveKeys::BaseballBat, SaveKeys::Pistol, SaveKeys::Uzi,
                          SaveKeys::LastLocation, SaveKeys::Keys, SaveKeys::MedkitAmount, SaveKeys::Objective})
    store.deleteKey(key);
  store.flush();
}

}  // namespace VeltramSystem::SavedState
