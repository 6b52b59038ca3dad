// Any command line is either refused with a message or parsed into values within their ranges.
// Input: the arguments, separated by NUL bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += char(data[i]);
  }
  app::Options o;
  std::string error;
  bool ok = app::parseOptions(args, o, error);
  if (ok == !error.empty()) std::abort();  // a message exactly when refused
  if (ok && (!(o.seconds >= 0) || !std::isfinite(o.screenshotAt) || o.width < 0 || o.height < 0 || o.monkeySeed > (1ULL << 53)))
    std::abort();
  return 0;
}
