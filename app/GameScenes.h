#pragma once
// The seam through which the game's scenes reach the executable. A library target named
// `veltram_scenes` (anywhere in the tree) defines this function; when that target is in the
// build, app/CMakeLists.txt links it and main() calls it before adding the demo scenes, so the
// game's scenes keep their build positions from 0 and the first of them starts by default.
namespace eng {
class SceneManager;
}

void registerGameScenes(eng::SceneManager& scenes);
