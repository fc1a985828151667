#include "scene/Character.h"

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/BodyShapes.h"
#include "scene/DetailLevels.h"

namespace game {

engine::Node* Skeleton::bone(const std::string& name) const {
    const auto it = bones.find(name);
    return it == bones.end() ? nullptr : it->second;
}

namespace {

// Proportions of a 1.75 m figure, in the character's own frame: +x is its right side,
// +y up, +z the way it faces.
constexpr float HIP_HEIGHT = 0.95f;
constexpr float UPPER_ARM = 0.29f;
constexpr float FOREARM = 0.27f;
constexpr float UPPER_LEG = 0.45f;
constexpr float LOWER_LEG = 0.42f;
constexpr float HAND_CUP = 60.0f;  // degrees the hand turns forward at the wrist

struct Materials {
    std::shared_ptr<engine::Material> body, head, shoe, sole, shirt;
};

Materials makeMaterials() {
    Materials m;
    m.body = std::make_shared<engine::Material>(glm::vec4(0.86f, 0.74f, 0.62f, 1.0f), "Mannequin");
    m.head = std::make_shared<engine::Material>(glm::vec4(0.90f, 0.78f, 0.66f, 1.0f), "Head");
    m.shoe = std::make_shared<engine::Material>(glm::vec4(0.18f, 0.18f, 0.22f, 1.0f), "Shoes");
    m.sole = std::make_shared<engine::Material>(glm::vec4(0.93f, 0.91f, 0.86f, 1.0f), "Soles");
    m.shirt = std::make_shared<engine::Material>(glm::vec4(0.20f, 0.42f, 0.78f, 1.0f), "Shirt");
    for (auto* mat : {&m.body, &m.head, &m.shoe, &m.sole, &m.shirt}) (*mat)->shininess = 24.0f;
    m.sole->specular = 0.05f;
    return m;
}

engine::Node& addBone(engine::Scene& scene, Skeleton& skeleton, const std::string& name,
                      engine::Node& parent, const glm::vec3& local) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(local);
    skeleton.bones[name] = &n;
    return n;
}

// A body part: a mesh on its own child node, so that the bone's frame stays clean. Only
// the parts given a shadow radius cast one: the floor shadow of a figure is one soft pool
// under the body and one under each foot; every finger, elbow and knee casting its own
// would leave smudges that read as props on the floor. Each part comes in a full and a
// coarse cut.
using Detail = BodyShapes::Detail;
engine::MeshRenderer& addPart(engine::Scene& scene, engine::Node& bone, const std::string& name,
                              const DetailLevels::Shape& shape,
                              std::shared_ptr<engine::Material> material,
                              const glm::vec3& offset = glm::vec3(0.0f),
                              const glm::vec3& euler = glm::vec3(0.0f), float shadowRadius = 0.0f) {
    engine::Node& n = scene.createNode(name, &bone);
    n.setLocalPosition(offset);
    n.setLocalRotation(engine::fromEuler(euler));
    auto& r = n.addComponent<engine::MeshRenderer>(nullptr, std::move(material));
    DetailLevels::build(r, shape);
    r.castShadows = shadowRadius > 0.0f;
    r.shadowRadius = shadowRadius;
    return r;
}

void buildSide(engine::Scene& scene, Skeleton& s, const Materials& m, bool left) {
    const std::string side = left ? "Left" : "Right";
    const float sx = left ? -1.0f : 1.0f;  // the character's right is +x
    engine::Node& chest = *s.bone("Chest");
    engine::Node& hips = *s.bone("Hips");

    engine::Node& shoulder = addBone(scene, s, side + "Shoulder", chest, {sx * 0.05f, 0.17f, 0.0f});
    engine::Node& upperArm =
        addBone(scene, s, side + "UpperArm", shoulder, {sx * 0.13f, 0.0f, 0.0f});
    engine::Node& lowerArm =
        addBone(scene, s, side + "LowerArm", upperArm, {0.0f, -UPPER_ARM, 0.0f});
    engine::Node& hand = addBone(scene, s, side + "Hand", lowerArm, {0.0f, -FOREARM, 0.0f});
    // Each segment ends in the ball the next one starts with: a bent elbow or knee stays
    // one smooth limb instead of two sticks with a gap.
    addPart(
        scene, upperArm, side + "UpperArmMesh",
        [](Detail d) { return BodyShapes::limb(0.05f, 0.04f, UPPER_ARM, d(14), 0.004f); }, m.body);
    addPart(
        scene, lowerArm, side + "LowerArmMesh",
        [](Detail d) { return BodyShapes::limb(0.04f, 0.03f, FOREARM, d(14)); }, m.body);
    // The hand is cupped forward from the wrist, fingers reaching out under the prop, so
    // that with the forearm level it carries what it holds instead of dangling below it.
    addPart(scene, hand, side + "HandMesh",
            [left](Detail d) { return BodyShapes::mitten(left, d); }, m.body, glm::vec3(0.0f),
            {-HAND_CUP, 0.0f, 0.0f});

    engine::Node& upperLeg = addBone(scene, s, side + "UpperLeg", hips, {sx * 0.1f, -0.05f, 0.0f});
    engine::Node& lowerLeg =
        addBone(scene, s, side + "LowerLeg", upperLeg, {0.0f, -UPPER_LEG, 0.0f});
    engine::Node& foot = addBone(scene, s, side + "Foot", lowerLeg, {0.0f, -LOWER_LEG, 0.0f});
    addBone(scene, s, side + "Toes", foot, {0.0f, -0.06f, 0.12f});
    addPart(
        scene, upperLeg, side + "UpperLegMesh",
        [](Detail d) { return BodyShapes::limb(0.08f, 0.052f, UPPER_LEG, d(14), 0.008f); }, m.shoe);
    addPart(
        scene, lowerLeg, side + "LowerLegMesh",
        [](Detail d) { return BodyShapes::limb(0.052f, 0.034f, LOWER_LEG, d(14), 0.012f); },
        m.body);
    auto& shoe = addPart(scene, foot, side + "FootMesh", &BodyShapes::shoe, m.shoe, glm::vec3(0.0f),
                         glm::vec3(0.0f), 0.11f);
    shoe.setMaterialAt(1, m.sole);
}

void buildTrunk(engine::Scene& scene, Skeleton& s, const Materials& m) {
    engine::Node& hips = *s.bone("Hips");
    // The body's shadow: a pool a little wider than the hips.
    addPart(
        scene, hips, "PelvisMesh",
        [](Detail d) {
            return BodyShapes::turned({{0.0f, -0.135f},
                                       {0.09f, -0.125f},
                                       {0.138f, -0.075f},
                                       {0.15f, -0.02f},
                                       {0.145f, 0.04f},
                                       {0.13f, 0.1f},
                                       {0.0f, 0.1f}},
                                      {1.0f, 1.0f, 0.72f}, d(26));
        },
        m.shoe, glm::vec3(0.0f), glm::vec3(0.0f), 0.26f);
    addPart(
        scene, *s.bone("Spine"), "TorsoMesh",
        [](Detail d) {
            return BodyShapes::turned(BodyShapes::torso(0.0f, -0.1f, 0.13f), {1.0f, 1.0f, 0.72f},
                                      d(26));
        },
        m.shirt);
    addPart(scene, *s.bone("Neck"), "NeckMesh",
            [](Detail d) { return engine::Mesh::capsule(0.046f, 0.14f, d(14), d(4)); }, m.body,
            {0.0f, 0.02f, 0.0f});
    engine::Node& head = *s.bone("Head");
    addPart(scene, head, "HeadMesh",
            [](Detail d) {
                return BodyShapes::ellipsoid({0.11f, 0.116f, 0.108f}, d(24), d(16));
            },
            m.head, {0.0f, 0.10f, 0.0f});
    addPart(scene, head, "NoseMesh",
            [](Detail d) {
                return BodyShapes::ellipsoid({0.02f, 0.018f, 0.016f}, d(10), d(6));
            },
            m.head, {0.0f, 0.095f, 0.108f});
    for (float x : {-1.0f, 1.0f})
        addPart(scene, head, x < 0 ? "LeftEarMesh" : "RightEarMesh",
                [](Detail d) {
                    return BodyShapes::ellipsoid({0.016f, 0.03f, 0.022f}, d(10), d(6));
                },
                m.head, {x * 0.108f, 0.098f, -0.004f}, {0.0f, x * 12.0f, 0.0f});
}

}  // namespace

Skeleton buildMannequin(engine::Scene& scene, engine::Node& parent) {
    const Materials m = makeMaterials();
    Skeleton s;
    s.root = &scene.createNode("Model", &parent);
    engine::Node& hips = addBone(scene, s, "Hips", *s.root, {0.0f, HIP_HEIGHT, 0.0f});
    engine::Node& spine = addBone(scene, s, "Spine", hips, {0.0f, 0.10f, 0.0f});
    engine::Node& chest = addBone(scene, s, "Chest", spine, {0.0f, 0.17f, 0.0f});
    engine::Node& neck = addBone(scene, s, "Neck", chest, {0.0f, 0.24f, 0.0f});
    // A head a size larger than life, as friendly figures have: the face reads from the
    // back of the audience. Everything on it (face, hair, hats) grows with it.
    addBone(scene, s, "Head", neck, {0.0f, 0.06f, 0.0f}).setLocalScale(glm::vec3(1.16f));
    buildTrunk(scene, s, m);
    buildSide(scene, s, m, false);
    buildSide(scene, s, m, true);
    return s;
}

}  // namespace game
