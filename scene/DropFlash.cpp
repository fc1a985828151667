#include "scene/DropFlash.h"

#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

constexpr float DROP_SECONDS = 0.65f;
constexpr int RING_POINTS = 32;
// Just above the floor, so the ring never flickers into it.
constexpr float RING_LIFT = 0.01f;

}  // namespace

void DropFlash::update() {
    if (!juggler) return;
    for (int i = 0; i < juggler->getNumberOfObjects(); ++i)
        follow(landings_[static_cast<std::size_t>(i)], i);
    for (int i = juggler->getNumberOfObjects(); i < Juggler::MAX_OBJECTS; ++i)
        if (Landing& unused = landings_[static_cast<std::size_t>(i)]; unused.ring)
            unused.ring->node().setActive(false);
}

void DropFlash::follow(Landing& landing, int index) {
    const JugglerObject* prop = juggler->getObject(index);
    if (!prop) return;
    if (!landing.ring) {
        engine::Node& n = scene().createNode("DropRing" + std::to_string(index), &node());
        landing.ring = &n.addComponent<engine::LineRenderer>();
        landing.ring->loop = true;
        landing.ring->width = 0.035f;
        landing.ring->positions.resize(RING_POINTS);
    }
    // A prop is down from the moment it strikes the floor until it is back in play.
    if (prop->dropped && !landing.down) {
        landing.age = 0.0f;
        const glm::vec3 at = prop->node().position();
        landing.ring->node().setPosition({at.x, RING_LIFT, at.z});
    }
    landing.down = prop->dropped;
    landing.age += scene().time().unscaledDeltaTime();
    const float t = landing.age / DROP_SECONDS;
    landing.ring->node().setActive(t < 1.0f);
    if (t >= 1.0f) return;
    // Fast at first, then settling, as dust thrown up by a landing does.
    const float radius = 0.06f + 0.34f * (1.0f - (1.0f - t) * (1.0f - t));
    const glm::vec3 centre = landing.ring->node().position();
    for (int i = 0; i < RING_POINTS; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / RING_POINTS;
        landing.ring->positions[static_cast<std::size_t>(i)] =
            centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * radius;
    }
    landing.ring->color = glm::vec4(1.0f, 0.5f, 0.3f, 1.0f - t);
}

}  // namespace game
