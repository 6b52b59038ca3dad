#pragma once
// The string formats of the saved state and the new-game reset.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace VeltramSystem::SavedState {

// "LastLocation": x + "_" + y + "_" + z. Written and read with the C locale's number format
// whatever the user's locale, so a locale change between runs cannot misread it.
std::string FormatLocation(const glm::vec3& position);
// Exactly three parts that each parse completely as a finite float, else none.
std::optional<glm::vec3> ParseLocation(std::string_view text);

// "Keys": identifiers joined by "_" in grab order. Empty pieces and pieces that are not
// integers are skipped.
std::vector<int> ParseKeys(std::string_view text);
// The stored string after grabbing `id`: just the id when empty, else text + "_" + id.
std::string AppendKey(std::string_view text, int id);

// Starting a new game: deletes the hero's progress keys in a fixed order, then flushes. Coins,
// skins, profile, settings, weather, tutorial, daily reward and spare ammunition survive.
void ResetForNewGame();

}  // namespace VeltramSystem::SavedState
