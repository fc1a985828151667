#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

// A garment's material. The choices come in groups of `steps` variants (one pattern in
// several colourings): the arrows move by a whole group, selectModulo moves within it.
// With `includeEmpty` one more value at the end hides the garment.
class SelectMaterial : public CharacterOption {
  public:
    bool usePath = false;
    int steps = 1;
    std::vector<std::shared_ptr<engine::Material>> choices;
    bool includeEmpty = false;
    int selectedMaterial = 0;  // the renderer's material slot the choice goes into
    engine::Ref<engine::Node> target;
    engine::Ref<AnimatorReference> animatorRef;
    std::string targetPath;  // under the character's model; empty: this node's name
    engine::Ref<SkinColor> skinColor;

    // The scene is wired after the options are made, so the target is looked up here.
    void start() override;

    void next() override;
    void previous() override;
    void setValue(int value) override;
    int getValue() const override { return current_; }
    int getCount() const override;

    void selectModulo(bool forward);
    bool hasNext() const;
    bool hasPrevious() const;
    bool shouldBeVisible() const;
    // Recolours the chosen material unless it is fully transparent (a cut-out part).
    void setColor(const glm::vec4& color);

    int modulo() const { return modulo_; }
    // Finds the target along `targetPath`; false (with a log line) when it cannot.
    bool findTarget(bool logMissing = true);

  private:
    int groupSize() const { return steps > 0 ? steps : 1; }
    // Not named update: a per-frame hook would re-show a garment another one replaced.
    void applyChoice();
    engine::MeshRenderer* renderer();

    int current_ = 0;
    int modulo_ = 0;
    engine::Ref<engine::MeshRenderer> mesh_;
};

}  // namespace game
