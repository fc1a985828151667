#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Node;
class Scene;
}  // namespace engine

namespace game {

// A drop that runs down the cheek from under the eye, over and over while it is shown.
class TearDrop final : public engine::Component {
  public:
    float startY = 0.085f;  // local height under the eye
    float endY = 0.02f;     // where it leaves the chin line
    float seconds = 0.9f;   // one run down the cheek
    float phase = 0.0f;     // 0..1 of the first run, so two drops are not in step

    void update() override;

  private:
    float t_ = -1.0f;
};

// The character's tear: a `Tear` on the face whose effect, copied when the character cries,
// is a running drop under each eye.
void buildTear(engine::Scene& scene, engine::Node& face, std::shared_ptr<engine::Material> wet);

}  // namespace game
