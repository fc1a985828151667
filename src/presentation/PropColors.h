#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Gives each copy of a prop its own colour from a palette, by the number in its name
// ("jo_3" takes the fourth colour, round again past the end), so that the props of one
// act can be told apart in the air. The template itself keeps its own colour.
class PropColors : public engine::Component {
  public:
    std::vector<glm::vec4> palette;
    // Tints the pattern's second colour (a club's bands) instead of the main colour.
    bool tintPattern = false;

    void start() override;
    // The palette index for a prop named `name`; -1 when the name carries no number.
    static int indexOf(const std::string& name);
};

}  // namespace game
