/*
 * Each activation rewinds to the start; update then advances the slide by the frame time until the
 * node switches itself off.
 */
#include "presentation/LerpHandler.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "presentation/SmoothStep.h"

namespace game {

void LerpHandler::onEnable() {
    lerpPosition_ = 0.0f;
    // The ends are read once, so a replay keeps its path even if their nodes have moved.
    if (!remembered_) {
        remembered_ = true;
        if (lerpStart) startPosition_ = lerpStart->position();
        if (lerpEnd) endPosition_ = lerpEnd->position();
    }
    node().setPosition(startPosition_);
}

void LerpHandler::update() {
    lerpPosition_ += lerpSpeed * time().deltaTime();
    node().setPosition(glm::mix(startPosition_, endPosition_, smoothStep01(lerpPosition_)));
    if (lerpPosition_ >= 1.0f) node().setActive(false);
}

}  // namespace game
