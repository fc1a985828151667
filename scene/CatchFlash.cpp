/*
 * Draws a ring round each of the juggler's hands, driven by how many objects that hand holds. Each
 * update compares the count with the previous one; a rise restarts a timer, which sets the ring's
 * radius and opacity. In the pregame the starting hand's steady ring takes precedence over the
 * flash.
 */
#include "scene/CatchFlash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

constexpr float FLASH_SECONDS = 0.3f;
constexpr int RING_POINTS = 24;

}  // namespace

void CatchFlash::update() {
    if (!juggler) return;
    follow(flashes_[0], true);
    follow(flashes_[1], false);
}

void CatchFlash::follow(Flash& flash, bool left) {
    const JuggleHand* hand = juggler->getHand(left);
    if (!hand) return;
    if (!flash.ring) {
        engine::Node& n = scene().createNode(left ? "CatchFlashLeft" : "CatchFlashRight", &node());
        flash.ring = &n.addComponent<engine::LineRenderer>();
        flash.ring->loop = true;
        flash.ring->width = 0.03f;
    }
    const int held = hand->getObjectCount();
    // Going from 1 object to 2 restarts the flash; a throw from 2 to 1 only updates the count.
    if (held > flash.held) flash.age = 0.0f;
    flash.held = held;
    // Unscaled time keeps the flash equally long when the game's time scale changes.
    flash.age += scene().time().unscaledDeltaTime();
    const glm::vec3 centre = hand->node().position();
    if (juggler->pregame && left == juggler->startLeft && held > 0) {
        // Before the first throw the hand that starts wears a steady, gently breathing ring.
        const float breath =
            0.5f +
            0.5f * std::sin(static_cast<float>(scene().time().realtimeSinceStartup()) * 5.0f);
        flash.ring->node().setActive(true);
        place(*flash.ring, centre, 0.1f + 0.01f * breath);
        flash.ring->color = glm::vec4(1.0f, 0.66f, 0.2f, 0.75f + 0.25f * breath);
        return;
    }
    // At 0.15 s, t is 0.5, giving radius 0.11 and alpha 0.5; from 0.3 s the ring is hidden.
    const float t = flash.age / FLASH_SECONDS;
    flash.ring->node().setActive(t < 1.0f);
    if (t >= 1.0f) return;
    place(*flash.ring, centre, 0.06f + 0.1f * t);
    flash.ring->color = glm::vec4(1.0f, 0.92f, 0.6f, 1.0f - t);
}

void CatchFlash::place(engine::LineRenderer& ring, const glm::vec3& centre, float radius) {
    // Round the hand, in the plane facing the audience.
    ring.positions.resize(RING_POINTS);
    // The points lie 15 degrees apart and the last stops short of the first; the loop flag closes
    // the circle.
    for (int i = 0; i < RING_POINTS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / RING_POINTS;
        ring.positions[static_cast<std::size_t>(i)] =
            centre + glm::vec3(std::cos(a), std::sin(a), 0.0f) * radius;
    }
}

}  // namespace game
