/*
 * Declares an option whose value is an index into a list of materials.
 */
#pragma once

#include <memory>
#include <vector>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
}

namespace game {

class SelectBinaryMat;

// The colour of the parts a SelectBinaryMat switches on.
class SelectMultiBinary : public CharacterOption {
  public:
    engine::Ref<SelectBinaryMat> target;
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Follows value_ at each setValue; writing to it does not change the choice.
    int debugValue = 0;

    void next() override;
    void previous() override;
    void setValue(int v) override;
    int getValue() const override { return value_; }
    int getCount() const override { return static_cast<int>(materials.size()); }

  private:
    // Starts at 0 without the target being told; only setValue does that.
    int value_ = 0;
};

}  // namespace game
