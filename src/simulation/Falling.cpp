/*
 * Lowers the character to y = 0 and turns it upright, driven by the animator's state callbacks.
 * Entering the state zeroes fallTime and records the starting rotation. The move callback alone
 * advances fallTime, and the update callback reads it to place the turn. The IK callback keeps the
 * feet goals until the juggler's foot weight runs out, and leaving the state sets the upright
 * rotation outright.
 */
#include "simulation/Falling.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "simulation/Juggler.h"

namespace game {

void Falling::onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*info*/,
                           int /*layer*/) {
    fallTime = 0.0f;
    if (!animatorTransform) {
        animatorTransform = &animator.node();
        juggler = animator.node().getComponent<Juggler>();
    }
    initialRotation = animatorTransform->rotation();
    adjustFeet = true;
}

void Falling::onStateUpdate(engine::Animator& /*animator*/,
                            const engine::AnimatorStateInfo& /*info*/, int /*layer*/) {
    if (!animatorTransform || !juggler) return;
    // Half a second to turn back upright, facing the audience.
    animatorTransform->setRotation(glm::slerp(initialRotation, juggler->uprightRotation(),
                                              std::clamp(2.0f * fallTime, 0.0f, 1.0f)));
}

void Falling::onStateMove(engine::Animator& animator, const engine::AnimatorStateInfo& /*info*/,
                          int /*layer*/) {
    if (!animatorTransform) return;
    engine::Node& n = *animatorTransform;
    const float y = n.position().y;
    // The clock stops with the height: on the floor fallTime no longer grows, so a turn unfinished
    // by then stays partway until onStateExit() completes it.
    if (y <= 0.0f) return;
    fallTime += animator.time().deltaTime();
    // Never more than the height that is left: the feet come to rest on the floor.
    const float share = std::clamp(fallHeight.evaluate(fallTime), 0.0f, 1.0f);
    // The share applies to what is left: upright at y = 2, a share of 0.25 drops 0.5, and the next
    // frame works from 1.5.
    n.setPosition(n.position() - glm::normalize(n.up()) * (y * share));
    if (n.position().y < 0.0f) n.setPosition({n.position().x, 0.0f, n.position().z});
}

void Falling::onStateIK(engine::Animator& animator, const engine::AnimatorStateInfo& /*info*/,
                        int /*layer*/) {
    const Juggler* j = juggler.get();
    if (!adjustFeet || !j) return;
    if (j->IkWeightsFeet() <= 0.0f) {
        adjustFeet = false;
        return;
    }
    j->setFeetGoals(animator, j->IkWeightsFeet());
}

void Falling::onStateExit(engine::Animator& /*animator*/, const engine::AnimatorStateInfo& /*info*/,
                          int /*layer*/) {
    if (animatorTransform && juggler) animatorTransform->setRotation(juggler->uprightRotation());
}

}  // namespace game
