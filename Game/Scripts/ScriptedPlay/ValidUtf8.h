#pragma once
// JSON text must be UTF-8, and the JSON writer stops the program on anything else. Stored
// strings (a hand-edited Name), log lines and object names may hold any bytes, so every string
// of a state report passes through here first.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ScriptedPlay {

// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// Makes every string and every object key in `json` valid UTF-8, in place.
void MakeTextValid(nlohmann::json& json);

}  // namespace ScriptedPlay
