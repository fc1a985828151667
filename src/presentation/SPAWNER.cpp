/*
 * Gives the templates their walk controllers at start, then adds up frame time and, each time the
 * drawn wait is over, places a copy of a random template beside the spawner.
 */
#include "presentation/SPAWNER.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace game {

void SPAWNER::start() {
    // The first half walk with one controller, the second half with the other; the
    // middle template and the last keep their own.
    const int count = static_cast<int>(characters.size());
    // With five templates, 0 and 1 take F_anim, 3 takes M_anim, and 2 and 4 are left alone.
    for (int i = 0; i < count - 1; ++i) {
        const auto& controller = i < count / 2 ? F_anim : i > count / 2 ? M_anim : nullptr;
        engine::Node* character = characters[static_cast<std::size_t>(i)].get();
        if (!controller || !character) continue;
        if (auto* animator = character->getComponentInChildren<engine::Animator>(true))
            animator->setController(controller);
    }
}

void SPAWNER::spawn() {
    // The integer range excludes its upper bound, so the extra -1 leaves out the last template:
    // five templates give 0 to 3.
    const int index = engine::Random::range(0, static_cast<int>(characters.size()) - 1);
    const engine::Node* original = characters[static_cast<std::size_t>(index)].get();
    if (!original) return;
    engine::Node& copy = scene().instantiate(*original, node().parent());
    const float turn = glm::radians(engine::Random::range(-deviation, deviation));
    copy.setPositionAndRotation(
        node().position() + node().right() * engine::Random::range(-1.0f, 1.0f),
        node().rotation() * glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)));
    copy.setActive(true);
}

void SPAWNER::update() {
    // The wait starts at 0, so the first copy comes as soon as some time has been counted. With
    // fewer than two templates there is no index to draw.
    if (timeCounter_ > randomTime_ && characters.size() >= 2) {
        spawn();
        timeCounter_ = 0.0f;
        randomTime_ = static_cast<float>(engine::Random::range(1, 4));
    }
    timeCounter_ += scene().time().deltaTime();
}

}  // namespace game
