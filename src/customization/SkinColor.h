#pragma once

#include <glm/glm.hpp>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace game {

class SelectForAll;

// The character's skin tone, 0..99 along three curves of hue, saturation and value, so
// the range holds only believable tones. Every skin part takes the colour through the
// SelectForAll among this option's children.
class SkinColor : public CharacterOption {
  public:
    engine::Ref<SelectForAll> selectAll;            // found among the children on first use
    engine::AnimationCurve hue, saturation, value;  // over 0..1, each 0..1

    // Skin tone is only set directly: the screen has a slider for it, not arrows.
    void next() override {}
    void previous() override {}
    void setValue(int v) override;
    int getValue() const override { return intValue_; }
    int getCount() const override { return 100; }

    const glm::vec4& getColor() const { return color_; }

  private:
    glm::vec4 color_{1.0f};
    int intValue_ = 0;
};

// Hue, saturation and value 0..1 as an opaque RGB colour.
glm::vec4 hsvToColor(float h, float s, float v);

}  // namespace game
