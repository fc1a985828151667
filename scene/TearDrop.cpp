/*
 * Runs a drop down each cheek and builds the node tree around it. buildTear hangs a hidden effect
 * with two drops under a Tear component, which shows copies of it; each drop's update then loops
 * its own position and size.
 */
#include "scene/TearDrop.h"

#include <cmath>

#include "audience/Tear.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/DetailLevels.h"

namespace game {

void TearDrop::update() {
    // A negative t_ means no frame has run yet. Phase is read here because buildTear sets it only
    // after the component is added.
    if (t_ < 0.0f) t_ = phase;
    t_ += time().deltaTime() / seconds;
    // Keeps the fraction, so 1.25 becomes 0.25 and a long frame skips whole runs without a jump in
    // rhythm.
    if (t_ >= 1.0f) t_ -= std::floor(t_);
    glm::vec3 p = node().localPosition();
    // Slow at first, then quicker as it runs, and a little fuller on the way.
    p.y = startY + (endY - startY) * t_ * t_;
    node().setLocalPosition(p);
    node().setLocalScale(glm::vec3(0.8f + 0.4f * t_, 1.2f + 0.8f * t_, 0.8f + 0.4f * t_));
}

void buildTear(engine::Scene& scene, engine::Node& face, std::shared_ptr<engine::Material> wet) {
    engine::Node& spot = scene.createNode("Tear", &face);
    auto& tear = spot.addComponent<Tear>();
    engine::Node& effect = scene.createNode("TearEffect", &spot);
    const auto drop = engine::Mesh::sphere(0.008f, 8, 6);
    const auto coarseDrop = engine::Mesh::sphere(0.008f, 5, 4);
    for (int side = -1; side <= 1; side += 2) {
        engine::Node& n = scene.createNode(side < 0 ? "LeftDrop" : "RightDrop", &effect);
        n.setLocalPosition({0.05f * static_cast<float>(side), 0.085f, 0.102f});
        auto& r = n.addComponent<engine::MeshRenderer>(drop, wet);
        r.castShadows = false;
        DetailLevels::addCoarse(r, coarseDrop);
        n.addComponent<TearDrop>().phase = side < 0 ? 0.0f : 0.45f;
    }
    // The effect is only a template: Tear activates the copy it makes, never this node.
    effect.setActive(false);
    tear.tearEffect = &effect;
}

}  // namespace game
