#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A filled, optionally rounded rectangle, or a named sprite or icon drawn in it.
class Image : public Graphic {
  public:
    float cornerRadius = 0.0f;  // canvas units
    // Name of a sprite or icon the renderer knows ("star", "lock", ...); empty draws a
    // plain rectangle.
    std::string sprite;
    bool preserveAspect = false;
};

}  // namespace engine
