#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace game {

class SelectMaterial;

// Several garments that always share one choice (both shoes, both gloves).
class SelectForAll : public CharacterOption {
  public:
    std::vector<engine::Ref<SelectMaterial>> children;

    void next() override;
    void previous() override;
    void setValue(int value) override;
    int getValue() const override;
    int getCount() const override;

    void setColor(const glm::vec4& color);
    void selectModulo(bool forward);

  private:
    SelectMaterial* first() const;
};

}  // namespace game
