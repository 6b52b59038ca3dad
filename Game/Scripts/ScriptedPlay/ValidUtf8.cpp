/*
 * Repairs text in place before it is written as JSON. Strings that are already valid are left
 * untouched, and the walk recurses through arrays and objects, so its depth follows the nesting of
 * the value.
 */
#include "Game/Scripts/ScriptedPlay/ValidUtf8.h"

#include <utility>

#include "engine/ui/Utf8.h"

namespace ScriptedPlay {
namespace {

bool isValid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    // A real U+FFFD in the text is valid; a replacement for a bad byte advances one byte only.
    if (eng::utf8::next(text, i) == 0xFFFD && i == at + 1) return false;
  }
  return true;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  if (isValid(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size();) eng::utf8::append(out, eng::utf8::next(text, i));
  return out;
}

void MakeTextValid(nlohmann::json& json) {
  if (json.is_string()) {
    auto& s = json.get_ref<std::string&>();
    if (!isValid(s)) s = ValidUtf8(s);
  } else if (json.is_array()) {
    for (auto& item : json) MakeTextValid(item);
  } else if (json.is_object()) {
    bool keysValid = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
      MakeTextValid(it.value());
      keysValid = keysValid && isValid(it.key());
    }
    if (keysValid) return;
    // A key cannot be changed inside the object, so the object is rebuilt with its values moved
    // over. Two damaged keys that become equal after repair share one entry, and the later value
    // wins.
    nlohmann::json fixed = nlohmann::json::object();
    for (auto it = json.begin(); it != json.end(); ++it) fixed[ValidUtf8(it.key())] = std::move(it.value());
    json = std::move(fixed);
  }
}

}  // namespace ScriptedPlay
