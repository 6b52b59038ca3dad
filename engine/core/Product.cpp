/*
 * Keeps the name in one function-local static and spells the folder and prefix from it on each
 * call, so both follow a later setName.
 */
#include "engine/core/Product.h"

#include <cctype>

namespace eng {
namespace {
std::string& displayName() {
  static std::string name = "App";
  return name;
}

std::string spelled(const std::string& name, int (*caseOf)(int), char other) {
  std::string out;
  // Replacement is byte by byte: "My App 2" becomes "my-app-2" for the folder.
  for (unsigned char c : name) out += std::isalnum(c) ? char(caseOf(c)) : other;
  return out;
}
}  // namespace

void Product::setName(std::string name) {
  if (!name.empty()) displayName() = std::move(name);
}
const std::string& Product::name() { return displayName(); }
std::string Product::folderName() { return spelled(displayName(), ::tolower, '-'); }
std::string Product::environmentPrefix() { return spelled(displayName(), ::toupper, '_'); }

}  // namespace eng
