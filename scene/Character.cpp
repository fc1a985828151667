#include "scene/Character.h"

#include <cmath>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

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
    std::shared_ptr<engine::Material> body, joint, head, shoe, shirt;
};

Materials makeMaterials() {
    Materials m;
    m.body = std::make_shared<engine::Material>(glm::vec4(0.86f, 0.74f, 0.62f, 1.0f), "Mannequin");
    m.joint = std::make_shared<engine::Material>(glm::vec4(0.32f, 0.30f, 0.34f, 1.0f), "Joints");
    m.head = std::make_shared<engine::Material>(glm::vec4(0.90f, 0.78f, 0.66f, 1.0f), "Head");
    m.shoe = std::make_shared<engine::Material>(glm::vec4(0.18f, 0.18f, 0.22f, 1.0f), "Shoes");
    m.shirt = std::make_shared<engine::Material>(glm::vec4(0.20f, 0.42f, 0.78f, 1.0f), "Shirt");
    for (auto* mat : {&m.body, &m.joint, &m.head, &m.shoe, &m.shirt}) (*mat)->shininess = 24.0f;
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
// would leave smudges that read as props on the floor.
void addPart(engine::Scene& scene, engine::Node& bone, const std::string& name,
             std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             const glm::vec3& offset, const glm::vec3& euler = glm::vec3(0.0f),
             float shadowRadius = 0.0f) {
    engine::Node& n = scene.createNode(name, &bone);
    n.setLocalPosition(offset);
    n.setLocalRotation(engine::fromEuler(euler));
    auto& r = n.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.castShadows = shadowRadius > 0.0f;
    r.shadowRadius = shadowRadius;
}

// A limb segment hanging from its bone towards the child bone along -y.
void addLimb(engine::Scene& scene, engine::Node& bone, const std::string& name, float length,
             float radius, const std::shared_ptr<engine::Material>& material,
             const std::shared_ptr<engine::Material>& joint) {
    addPart(scene, bone, name, engine::Mesh::capsule(radius, length + radius), material,
            glm::vec3(0.0f, -length * 0.5f, 0.0f));
    addPart(scene, bone, name + "Joint", engine::Mesh::sphere(radius * 1.08f, 12, 8), joint,
            glm::vec3(0.0f));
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
    addLimb(scene, upperArm, side + "UpperArmMesh", UPPER_ARM, 0.048f, m.shirt, m.joint);
    addLimb(scene, lowerArm, side + "LowerArmMesh", FOREARM, 0.040f, m.body, m.joint);
    // The hand is cupped forward from the wrist, fingers reaching out under the prop, so
    // that with the forearm level it carries what it holds instead of dangling below it.
    const float cup = glm::radians(HAND_CUP);
    addPart(scene, hand, side + "HandMesh", engine::Mesh::box({0.075f, 0.10f, 0.035f}, 0.015f),
            m.body, {0.0f, -0.05f * std::cos(cup), 0.05f * std::sin(cup)}, {-HAND_CUP, 0.0f, 0.0f});

    engine::Node& upperLeg = addBone(scene, s, side + "UpperLeg", hips, {sx * 0.1f, -0.05f, 0.0f});
    engine::Node& lowerLeg =
        addBone(scene, s, side + "LowerLeg", upperLeg, {0.0f, -UPPER_LEG, 0.0f});
    engine::Node& foot = addBone(scene, s, side + "Foot", lowerLeg, {0.0f, -LOWER_LEG, 0.0f});
    addBone(scene, s, side + "Toes", foot, {0.0f, -0.06f, 0.12f});
    addLimb(scene, upperLeg, side + "UpperLegMesh", UPPER_LEG, 0.072f, m.shoe, m.joint);
    addLimb(scene, lowerLeg, side + "LowerLegMesh", LOWER_LEG, 0.055f, m.body, m.joint);
    addPart(scene, foot, side + "FootMesh", engine::Mesh::box({0.09f, 0.07f, 0.24f}, 0.03f), m.shoe,
            {0.0f, -0.04f, 0.05f}, glm::vec3(0.0f), 0.11f);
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
    engine::Node& head = addBone(scene, s, "Head", neck, {0.0f, 0.08f, 0.0f});

    // The body's shadow: a pool a little wider than the hips.
    addPart(scene, hips, "PelvisMesh", engine::Mesh::capsule(0.13f, 0.30f), m.shoe,
            {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f}, 0.26f);
    addPart(scene, spine, "WaistMesh", engine::Mesh::capsule(0.12f, 0.26f), m.shirt,
            {0.0f, 0.08f, 0.0f});
    addPart(scene, chest, "ChestMesh", engine::Mesh::capsule(0.15f, 0.38f), m.shirt,
            {0.0f, 0.12f, 0.0f}, {0.0f, 0.0f, 90.0f});
    addPart(scene, chest, "TorsoMesh", engine::Mesh::capsule(0.14f, 0.36f), m.shirt,
            {0.0f, 0.06f, 0.0f});
    addPart(scene, neck, "NeckMesh", engine::Mesh::capsule(0.045f, 0.12f), m.body, {0, 0.02f, 0});
    addPart(scene, head, "HeadMesh", engine::Mesh::sphere(0.11f, 24, 16), m.head,
            {0.0f, 0.10f, 0.0f});
    addPart(scene, head, "NoseMesh", engine::Mesh::sphere(0.02f, 10, 6), m.head,
            {0.0f, 0.10f, 0.11f});
    buildSide(scene, s, m, false);
    buildSide(scene, s, m, true);
    return s;
}

}  // namespace game
