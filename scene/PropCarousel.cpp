#include "scene/PropCarousel.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "customization/ItemSelectArrows.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/AnimateTransform.h"
#include "simulation/JugglerObject.h"

namespace game {
namespace {

// Beyond the main camera's far plane, on the line x = 0 that the selector's camera steps
// along (a metre per prop).
constexpr glm::vec3 PLACE{0.0f, 0.0f, 200.0f};

// Every copy is shown this tall, so a ball fills the window as well as a club does.
constexpr float SHOWN_HEIGHT = 0.30f;

// The copy's lowest and highest point of its meshes, in world space.
glm::vec2 heightRange(const engine::Node& copy) {
    glm::vec2 range(1e9f, -1e9f);
    for (engine::MeshRenderer* r : copy.getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->mesh) continue;
        const engine::Bounds& b = r->mesh->bounds;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                 (corner & 4) ? 1.0f : -1.0f);
            const float y = r->node().transformPoint(b.center + sign * b.extents).y;
            range = {std::min(range.x, y), std::max(range.y, y)};
        }
    }
    return range.x <= range.y ? range : glm::vec2(0.0f);
}

// A copy of the template to look at: its body, colliders and behaviour switched off before it
// ever wakes, scaled to the shown height with its middle at the row's height, turning about
// its upright axis.
void addDisplayCopy(engine::Scene& scene, engine::Node& row, const JugglerObject& original) {
    engine::Node& copy = scene.instantiate(original.node(), &row);
    for (engine::Collider* c : copy.getComponentsInChildren<engine::Collider>(true))
        c->setEnabled(false);
    if (auto* body = copy.getComponent<engine::RigidBody>()) body->setEnabled(false);
    if (auto* jo = copy.getComponent<JugglerObject>()) jo->setEnabled(false);
    copy.setLocalPosition(glm::vec3(0.0f));
    const glm::vec2 before = heightRange(copy);
    const float tall = before.y - before.x;
    if (tall > 0.0f) copy.setLocalScale(copy.localScale() * (SHOWN_HEIGHT / tall));
    const glm::vec2 range = heightRange(copy);
    copy.setLocalPosition({0.0f, row.position().y - 0.5f * (range.x + range.y), 0.0f});
    auto& spin = copy.addComponent<AnimateTransform>();
    spin.rotationVector = {0.0f, 1.0f, 0.0f};
    spin.rotationSpeed = 1.5f;
    spin.delay = 1.0f / 60.0f;
}

}  // namespace

ItemSelectArrows& buildPropCarousel(engine::Scene& scene, engine::Node& world,
                                    const engine::Node& templates) {
    engine::Node& row = scene.createNode("PropCarousel", &world);
    // Built asleep, so that the selector finds every copy in place when it wakes.
    row.setActive(false);
    row.setPosition(PLACE);
    for (JugglerObject* t : templates.getComponentsInChildren<JugglerObject>(true))
        addDisplayCopy(scene, row, *t);
    engine::Node& eye = scene.createNode("Camera", &row);
    eye.setLocalPosition({0.0f, 0.0f, -0.8f});
    auto& camera = eye.addComponent<engine::Camera>();
    camera.fieldOfView = 30.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 3.0f;  // the neighbours a metre away stay out of the picture
    camera.overlay = true;
    camera.setEnabled(false);  // until its window shows
    auto& select = row.addComponent<ItemSelectArrows>();
    row.setActive(true);
    return select;
}

}  // namespace game
