/*
 * Picks an expression from the state of the body's animator and poses the mouth, brows and tears
 * to match. update checks the states on layer 0 each frame and calls show only for a change or the
 * very first pose; with no animator the face stays neutral.
 */
#include "scene/FaceExpression.h"

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/math/Euler.h"

namespace game {

void FaceExpression::awake() {
    // An animator assigned beforehand is kept; otherwise one is looked up among the parents.
    if (!animator) animator = node().getComponentInParent<engine::Animator>(true);
}

void FaceExpression::update() {
    Expression e = Expression::Neutral;
    if (animator) {
        if (animator->isInState(0, "Cry") || animator->isInState(0, "Retry"))
            e = Expression::Cry;
        else if (animator->isInState(0, "Laugh"))
            e = Expression::Laugh;
        else if (animator->isInState(0, "Win") || animator->isInState(0, "Jump"))
            e = Expression::Cheer;
    }
    // The starting value is already Neutral, so without shown_ a neutral first pose would never be
    // applied.
    if (!shown_ || e != current_) show(e);
}

void FaceExpression::show(Expression e) {
    current_ = e;
    shown_ = true;
    // Mouth: width, height (open) and a tilt of the brows, inner ends up for sorrow.
    glm::vec3 mouthScale(1.0f, 1.0f, 1.0f);
    float brow = 0.0f, browLift = 0.0f;
    switch (e) {
        case Expression::Cry:
            mouthScale = {0.7f, 1.8f, 1.0f};
            brow = 22.0f;
            break;
        case Expression::Laugh:
            mouthScale = {1.25f, 3.2f, 1.0f};
            browLift = 0.008f;
            break;
        case Expression::Cheer:
            mouthScale = {1.1f, 4.2f, 1.0f};
            brow = -10.0f;
            browLift = 0.014f;
            break;
        case Expression::Neutral:
            break;
    }
    if (mouth) {
        mouth->setLocalScale(mouthScale);
        // The mouth is a smile, flat lip on top; turned over it is the crying mouth.
        mouth->setLocalRotation(
            engine::fromEuler(0.0f, 0.0f, e == Expression::Cry ? 180.0f : 0.0f));
    }
    // The side mirrors the tilt: crying turns the left brow by -22 degrees and the right by 22.
    // Height is set from the fixed 0.148, not added to the current one, so repeated calls do not
    // make the brows drift.
    auto setBrow = [&](engine::Node* b, float side) {
        if (!b) return;
        glm::vec3 p = b->localPosition();
        p.y = 0.148f + browLift;
        b->setLocalPosition(p);
        b->setLocalRotation(engine::fromEuler(0.0f, 0.0f, side * brow));
    };
    setBrow(leftBrow.get(), -1.0f);
    setBrow(rightBrow.get(), 1.0f);
    if (tears) tears->setActive(e == Expression::Cry);
}

}  // namespace game
