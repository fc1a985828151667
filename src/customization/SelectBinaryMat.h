#pragma once

#include <memory>
#include <string>

#include "customization/CharacterOption.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
class Node;
}  // namespace engine

namespace game {

class AnimatorReference;
class SkinColor;

// Material slots of one renderer switched between an `on` and an `off` material (a
// sleeve coloured or bare): bit i of the value chooses for slot i.
class SelectBinaryMat : public CharacterOption {
  public:
    bool usePath = false;
    engine::Ref<SkinColor> skinColor;
    std::shared_ptr<engine::Material> on, off;
    engine::Ref<AnimatorReference> animatorRef;
    std::string targetPath;
    engine::Ref<engine::Node> target;

    void next() override;
    void previous() override;
    void setValue(int v) override;
    int getValue() const override { return value_; }
    int getCount() const override { return maxValue_; }

    void setOn(std::shared_ptr<engine::Material> material);

  private:
    // Not named update: a per-frame hook would re-show a garment another one replaced.
    void applyChoice();

    int value_ = 0;
    int maxValue_ = 16;
    engine::Ref<engine::MeshRenderer> mesh_;
};

}  // namespace game
