#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

// Places its widget one way on a portrait screen and another on a landscape one: the
// controls a thumb reaches on a phone would sit in the way on a wide desktop window.
class OrientationLayout : public engine::Component {
  public:
    // Where the widget goes, in its parent: the fields of a RectTransform.
    struct Placement {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 sizeDelta{100.0f};       // canvas units
        glm::vec2 anchoredPosition{0.0f};  // canvas units
    };

    Placement portrait;
    Placement landscape;

    static bool isPortrait(int screenWidth, int screenHeight) { return screenHeight > screenWidth; }

    void onEnable() override;
    void update() override;
    // Applies the placement for the current screen now.
    void apply();

  private:
    int width_ = -1, height_ = -1;  // the screen size last laid out for
};

}  // namespace game
