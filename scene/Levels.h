#pragma once

#include <string_view>

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

// Builds the levels and their challenges from the "levels" resource (assets/levels.json)
// under `parent`: one Level node per entry, named by its 1-based number, with one
// AchievementHandler child per challenge. Entries that cannot be used are logged and
// skipped; a level without a usable challenge gets one plain challenge so that it can
// always be played. Returns the number of levels built.
int buildLevels(engine::Scene& scene, engine::Node& parent);
int buildLevels(engine::Scene& scene, engine::Node& parent, std::string_view json);

}  // namespace game
