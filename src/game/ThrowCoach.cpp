#include "game/ThrowCoach.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

constexpr std::size_t CROSS_RING = 1;  // same, cross, low in each hand's three

// A prop that flies to `left` and has stopped climbing fast.
bool comingDownTo(const JugglerObject& prop, bool left) {
    if (prop.isKinematic() || prop.low || prop.catchWithLeft != left || !prop.rb) return false;
    return prop.rb->velocity().y < ThrowCoach::CUE_RISE;
}

}  // namespace

void ThrowCoach::begin(bool coaching) {
    coaching_ = coaching;
    light(0);
}

void ThrowCoach::end() {
    coaching_ = false;
    light(0);
}

int ThrowCoach::nextHand(const Juggler& j) {
    const JuggleHand* right = j.getHand(false);
    const JuggleHand* left = j.getHand(true);
    if (!right || !left) return 0;
    int flying = 0;
    for (int i = 0; i < j.getNumberOfObjects(); ++i)
        if (const JugglerObject* p = j.getObject(i); p && !p->isKinematic()) ++flying;
    if (flying == 0) {
        // Nothing up: the hand holding more starts, the starting hand on a tie.
        const int r = right->getObjectCount(), l = left->getObjectCount();
        if (r == 0 && l == 0) return 0;
        if (r != l) return r > l ? 1 : 2;
        return j.startLeft ? 2 : 1;
    }
    for (bool toLeft : {false, true}) {
        bool coming = false;
        for (int i = 0; i < j.getNumberOfObjects(); ++i)
            if (const JugglerObject* p = j.getObject(i); p && comingDownTo(*p, toLeft))
                coming = true;
        if (!coming) continue;
        const JuggleHand* hand = toLeft ? left : right;
        const JuggleHand* other = toLeft ? right : left;
        // The hand it comes to must be empty to catch it.
        if (!hand->isEmpty()) return hand->isThrowing() ? 0 : (toLeft ? 2 : 1);
        // The last prop up: the other hand throws before it lands, or every prop is held
        // and the act is over.
        if (flying == 1 && !other->isEmpty() && !other->isThrowing()) return toLeft ? 1 : 2;
    }
    return 0;
}

void ThrowCoach::update() {
    if (!coaching_) return;
    const Juggler* j = GameManager::getJuggler();
    if (!j || GameManager::catches >= COACHED_CATCHES) {
        light(0);
        return;
    }
    light(nextHand(*j));
    // The lit ring breathes, so the eye finds it without hunting.
    const auto pulse =
        static_cast<float>(0.5 + 0.5 * std::sin(time().realtimeSinceStartup() * 9.0));
    for (auto& ring : rings)
        if (ring && ring->node().activeSelf()) ring->color.w = 0.45f + 0.4f * pulse;
}

void ThrowCoach::light(int hand) {
    lit_ = hand;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const bool on = hand != 0 && i == (hand == 2 ? 3 : 0) + CROSS_RING;
        if (rings[i]) rings[i]->node().setActive(on);
    }
}

}  // namespace game
