#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class Node;
class Scene;
class Text;
}  // namespace engine

namespace game {

// The screens' common caption: bold text centred over the whole of its parent, on its own
// child node so the parent keeps its image and button.
engine::Text& label(engine::Scene& scene, engine::Node& parent, const std::string& s, float size,
                    glm::vec4 color, bool wrap = false);

}  // namespace game
