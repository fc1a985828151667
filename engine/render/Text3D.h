#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Text standing on the stage (trick names, streak counts). It lies in the node's local
// xy plane and reads left to right along +x, facing -z: towards a camera in front of it.
class Text3D final : public Component {
  public:
    enum class Alignment { Left, Center, Right };

    std::string text;       // UTF-8; "\n" starts a new line
    float size = 0.25f;     // metres: the height of one line
    glm::vec4 color{1.0f};  // sRGB
    float alpha = 1.0f;     // 0..1, multiplies the colour's alpha (fading)
    Alignment alignment = Alignment::Center;
    bool visible = true;
    // Drawn with an outline of this colour (alpha 0: none), to stay readable on any stage.
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.55f};

    bool isDrawn() const;
};

}  // namespace engine
