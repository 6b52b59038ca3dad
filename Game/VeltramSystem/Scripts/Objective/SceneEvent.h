#pragma once
// A mission's named scene event: an operation invoked by name on every component of a target.
// The target is the one active object of the given name or, when no name is given, every active
// object with the given tag. Nothing fires without a target field and an operation name; a
// target that cannot be found is skipped.
#include <string>
#include <vector>

namespace VeltramSystem {

// Fires the event; returns the names of the objects it reached.
std::vector<std::string> FireSceneEvent(const std::string& objectName, const std::string& objectTag,
                                        const std::string& operation);

}  // namespace VeltramSystem
