#pragma once

#include "engine/core/Component.h"

namespace game {

// Widens its camera's vertical field of view on narrow (portrait) screens, so that the
// act keeps a least width in view: a phone held upright would otherwise cut off the
// hands and the props thrown across. Wide screens keep the base field of view.
class FieldOfViewFit : public engine::Component {
  public:
    float baseFieldOfView = 40.0f;        // degrees, vertical
    float minHorizontalFieldOfView = 30;  // degrees

    void onEnable() override;
    void update() override;
    // The vertical field of view for a screen of `aspect` (width / height).
    float fieldOfViewFor(float aspect) const;

  private:
    void apply();
    int width_ = -1, height_ = -1;  // the screen size last fitted
};

}  // namespace game
