// Whatever bytes a stored string holds, the text made of it is valid UTF-8: the JSON writer
// takes it without throwing, and text that was valid comes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "Game/Scripts/ScriptedPlay/ValidUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string valid = ScriptedPlay::ValidUtf8(raw);
  nlohmann::json j = {{raw, raw}, {"list", {raw}}};
  ScriptedPlay::MakeTextValid(j);
  try {
    (void)nlohmann::json(valid).dump();
    (void)j.dump();
  } catch (const nlohmann::json::exception&) {
    std::abort();
  }
  // Valid input is kept byte for byte (the strict JSON check agrees with ours).
  bool wasValid = true;
  try {
    (void)nlohmann::json(raw).dump();
  } catch (const nlohmann::json::exception&) {
    wasValid = false;
  }
  if (wasValid && valid != raw) std::abort();
  return 0;
}
