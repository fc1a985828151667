#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimatorController;
class Node;
}  // namespace engine

namespace game {

// Keeps background characters coming: every one to three seconds a copy of a random
// template starts from the spawner, a little to the side and turned a little.
class SPAWNER : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Node>> characters;  // the last one is never spawned
    std::shared_ptr<const engine::AnimatorController> F_anim, M_anim;
    float deviation = 0.0f;  // degrees either way

    void start() override;
    void update() override;

  private:
    void spawn();
    float randomTime_ = 0.0f;
    float timeCounter_ = 0.0f;
};

}  // namespace game
