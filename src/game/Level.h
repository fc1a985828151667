#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// A level: its challenges are the AchievementHandlers among its children.
class Level : public engine::Component {
  public:
    float maxHeight = 1.0f;  // metres: the throw height its challenges of height 0 use
    std::string description;
    std::string shortDescription;
};

}  // namespace game
