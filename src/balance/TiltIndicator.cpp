#include "balance/TiltIndicator.h"

#include <algorithm>

#include "balance/Tilt.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"

namespace game {

bool TiltIndicator::steering() {
    const Juggler* j = GameManager::getJuggler();
    if (!j || !j->isJuggling()) return false;
    return (j->hasBall() && j->isStanding) || j->isBalancingClub;
}

void TiltIndicator::update() {
    const bool show = steering();
    if (panel && panel->activeSelf() != show) panel->setActive(show);
    if (!show || !marker) return;
    // W (the left key) slides it left, I right; full tilt reaches the ends.
    const float a = std::clamp(-Tilt::ball(input()) * 2.0f, -1.0f, 1.0f);
    if (auto* rt = marker->getComponent<engine::RectTransform>())
        rt->anchoredPosition.x = a * travel;
}

}  // namespace game
