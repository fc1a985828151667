#include "scene/PropTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "editor/ThrowConfig.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/PropColors.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JugglerObject.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

using Type = JugglerObject::Type;
constexpr float Z = props::WORK_Z;

// --- looks ---

std::shared_ptr<engine::Material> solid(const glm::vec4& color, float shininess = 48.0f) {
    auto m = std::make_shared<engine::Material>(color);
    m->shininess = shininess;
    m->specular = 0.35f;
    return m;
}

std::shared_ptr<engine::Material> banded(const glm::vec4& band) {
    auto m = std::make_shared<engine::Material>(glm::vec4(0.96f, 0.96f, 0.94f, 1.0f));
    m->pattern = engine::Material::Pattern::Bands;
    m->secondaryColor = band;
    m->patternScale = 0.13f;
    m->patternWidth = 0.35f;
    m->shininess = 40.0f;
    return m;
}

std::shared_ptr<engine::Mesh> clubMesh(int segments) {
    // Knob, thin handle, swelling body, rounded end: turned about y, the handle at the origin.
    static const std::vector<glm::vec2> profile = {
        {0.0f, -0.02f},  {0.018f, -0.018f}, {0.02f, -0.005f}, {0.012f, 0.01f},
        {0.012f, 0.17f}, {0.022f, 0.25f},   {0.040f, 0.33f},  {0.045f, 0.38f},
        {0.040f, 0.44f}, {0.030f, 0.49f},   {0.015f, 0.515f}, {0.0f, 0.52f}};
    return engine::Mesh::lathe(profile, segments);
}

engine::Node& visual(engine::Scene& scene, engine::Node& prop, std::shared_ptr<engine::Mesh> mesh,
                     std::shared_ptr<engine::Material> material, float shadowRadius,
                     std::vector<engine::MeshRenderer::Lod> lods) {
    engine::Node& n = scene.createNode("Mesh", &prop);
    auto& r = n.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.shadowRadius = shadowRadius;
    r.lods = std::move(lods);
    return n;
}

// Every copy of a prop in an act takes its own colour, the template's first and then
// the others of its kind, so that a cascade reads as props crossing rather than one blur.
const std::vector<glm::vec4>& paletteOf(Type type) {
    static const std::vector<glm::vec4> balls = {{0.86f, 0.12f, 0.12f, 1}, {0.1f, 0.3f, 0.9f, 1},
                                                 {0.98f, 0.82f, 0.1f, 1},  {0.15f, 0.8f, 0.3f, 1},
                                                 {1.0f, 0.5f, 0.05f, 1},   {0.55f, 0.2f, 0.85f, 1},
                                                 {0.95f, 0.95f, 0.92f, 1}};
    static const std::vector<glm::vec4> rings = {{1.0f, 0.5f, 0.05f, 1},  {0.15f, 0.8f, 0.3f, 1},
                                                 {0.9f, 0.15f, 0.7f, 1},  {0.1f, 0.75f, 0.9f, 1},
                                                 {0.98f, 0.82f, 0.1f, 1}, {0.86f, 0.12f, 0.12f, 1},
                                                 {0.1f, 0.3f, 0.9f, 1}};
    static const std::vector<glm::vec4> clubs = {{0.86f, 0.12f, 0.12f, 1}, {0.1f, 0.3f, 0.9f, 1},
                                                 {0.15f, 0.8f, 0.3f, 1},   {0.5f, 0.2f, 0.85f, 1},
                                                 {1.0f, 0.5f, 0.05f, 1},   {0.9f, 0.15f, 0.7f, 1},
                                                 {0.98f, 0.82f, 0.1f, 1}};
    return type == Type::RING ? rings : type == Type::CLUB ? clubs : balls;
}

void colours(JugglerObject& jo, const glm::vec4& own, bool pattern) {
    auto& c = jo.node().addComponent<PropColors>();
    c.tintPattern = pattern;
    c.palette.push_back(own);
    for (const glm::vec4& p : paletteOf(jo.type))
        if (glm::length(p - own) > 1e-3f) c.palette.push_back(p);
}

// The grip-facing trigger volume: a child tagged for the grip points.
template <class C>
C& volume(engine::Scene& scene, engine::Node& prop) {
    engine::Node& n = scene.createNode("Volume", &prop);
    n.setTag(props::PROP_TAG);
    auto& c = n.addComponent<C>();
    c.setTrigger(true);
    return c;
}

JugglerObject& propBase(engine::Scene& scene, engine::Node& selector, const std::string& name,
                        Type type, float mass, engine::Node& configParent, const char* config,
                        const char* grip) {
    engine::Node& n = scene.createNode(name, &selector);
    auto& rb = n.addComponent<engine::RigidBody>();
    rb.setMass(mass);
    rb.setKinematic(true);
    // Props fly through one another: in one throwing plane a spinning club or a ring
    // sweeps through its neighbours' paths, and jugglers keep them apart in depth.
    rb.setCollisionGroup(props::COLLISION_GROUP);
    n.addComponent<engine::AudioSource>();
    auto& jo = n.addComponent<JugglerObject>();
    jo.type = type;
    jo.hitSound = engine::Synth::clip(engine::Synth::Effect::Knock);
    jo.rotating = true;
    jo.configParent = &configParent;
    jo.configPath = config;
    jo.leftGripPath = grip;
    jo.rightGripPath = grip;
    return jo;
}

// Ball: 6.8 cm across, 120 g. The volume reaches 2.5 cm past the skin so that a ball
// falling 10 cm per step still overlaps a grip volume for at least one step. It is drawn
// 10.4 cm across: fuller than it collides, so that it reads on a phone screen, and with fewer
// triangles than a large sphere needs (it is rarely more than 30 pixels wide).
JugglerObject& ball(engine::Scene& scene, engine::Node& selector, engine::Node& configParent,
                    const std::string& name, const glm::vec4& color) {
    JugglerObject& jo =
        propBase(scene, selector, name, Type::BALL, 0.12f, configParent, "Ball", props::BALL_GRIP);
    jo.node().addComponent<engine::SphereCollider>().setRadius(0.034f);
    volume<engine::SphereCollider>(scene, jo.node()).setRadius(0.06f);
    // Fewer facets when small or far: the thresholds are the bounds' sphere across (1.7 times
    // the ball), so 35 px is a ball 20 px wide, where twelve sides still make a circle.
    visual(scene, jo.node(), engine::Mesh::sphere(0.052f, 18, 12), solid(color), 0.052f,
           {{engine::Mesh::sphere(0.052f, 12, 8), 35.0f},
            {engine::Mesh::sphere(0.052f, 8, 6), 17.0f}});
    colours(jo, color, false);
    return jo;
}

// Ring: 32 cm across, held by its rim at the origin, its plane facing the audience.
JugglerObject& ring(engine::Scene& scene, engine::Node& selector, engine::Node& configParent,
                    const std::string& name, const glm::vec4& rim) {
    JugglerObject& jo =
        propBase(scene, selector, name, Type::RING, 0.1f, configParent, "Ring", props::RING_GRIP);
    const glm::vec3 centre(0.0f, 0.16f, 0.0f);
    jo.com = centre;
    auto& box = jo.node().addComponent<engine::BoxCollider>();
    box.setSize({0.32f, 0.32f, 0.025f});
    box.setCenter(centre);
    auto& v = volume<engine::SphereCollider>(scene, jo.node());
    v.setRadius(0.12f);
    v.setCenter(centre);
    engine::Node& mesh = visual(scene, jo.node(), engine::Mesh::torus(0.15f, 0.012f, 40, 10),
                                solid(rim, 64.0f), 0.12f,
                                {{engine::Mesh::torus(0.15f, 0.012f, 28, 8), 70.0f},
                                 {engine::Mesh::torus(0.15f, 0.012f, 20, 6), 35.0f}});
    mesh.setLocalPosition(centre);
    mesh.setLocalRotation(engine::fromEuler(90, 0, 0));
    colours(jo, rim, false);
    return jo;
}

// Club: 52 cm long, handle at the origin along +y, centre of mass 20 cm up.
JugglerObject& club(engine::Scene& scene, engine::Node& selector, engine::Node& configParent,
                    const std::string& name, const glm::vec4& band) {
    JugglerObject& jo =
        propBase(scene, selector, name, Type::CLUB, 0.22f, configParent, "Club", props::CLUB_GRIP);
    jo.com = {0.0f, 0.2f, 0.0f};
    auto& capsule = jo.node().addComponent<engine::CapsuleCollider>();
    capsule.setRadius(0.04f);
    capsule.setHeight(0.54f);
    capsule.setDirection(1);
    capsule.setCenter({0.0f, 0.25f, 0.0f});
    auto& v = volume<engine::CapsuleCollider>(scene, jo.node());
    v.setRadius(0.07f);
    v.setHeight(0.6f);
    v.setDirection(1);
    v.setCenter({0.0f, 0.25f, 0.0f});
    // The club's bounds are its length: at 90 px it is some 15 px thick.
    visual(scene, jo.node(), clubMesh(24), banded(band), 0.06f, {{clubMesh(12), 90.0f}});
    colours(jo, band, true);
    return jo;
}

// --- throws and poses ---

// Poses are placed in world space with the character on its mark, whatever the frame of
// the IK root they live under.
MirrorTransform& pose(engine::Scene& scene, engine::Node& parent, const char* name,
                      const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setPositionAndRotation(position, engine::fromEuler(euler));
    return n.addComponent<MirrorTransform>();
}

struct ThrowSpec {
    const char* name;
    int id;
    glm::vec3 release;
    glm::vec3 end0, end1;  // right-hand catch points
    bool same, low;
    float minHeight = 1.4f;
    float maxHeight = 1e30f;
};

DefaultThrow& addThrow(engine::Scene& scene, engine::Node& parent, const ThrowSpec& s) {
    engine::Node& n = scene.createNode(s.name, &parent);
    n.setPositionAndRotation(s.release, glm::quat(1, 0, 0, 0));
    auto& t = n.addComponent<DefaultThrow>();
    t.id = s.id;
    t.same = s.same;
    t.low = s.low;
    t.minHeight = s.minHeight;
    t.maxHeight = s.maxHeight;
    t.end0 = &pose(scene, parent, (std::string(s.name) + "End0").c_str(), s.end0);
    t.end1 = &pose(scene, parent, (std::string(s.name) + "End1").c_str(), s.end1);
    return t;
}

struct KindSpec {
    const char* name;
    float holdX;  // hold pose, metres to the right hand's side
    float width;  // extra width of the catch points
    float flatsRoll;
};

// One default configuration: three built-in throws with ids 0 (same-hand), 1 (cross) and
// 2 (low), their catch points, and the hold, idle, catch and flat poses.
//
// Tuning notes: releases sit inside the hold pose so that the prop crosses the body;
// cross throws land 4 cm outside the other hand's hold and drift 10 cm further out as
// they get higher; same-hand throws land a little outside their own hand (a column);
// the low pass peaks 20 cm above the hands whatever the height setting.
ThrowConfig& configuration(engine::Scene& scene, engine::Node& configParent, engine::Node& poses,
                           const KindSpec& k) {
    engine::Node& root = scene.createNode(k.name, &poses);
    const float y = props::WORK_Y;
    pose(scene, root, "Hold", {-k.holdX, y, Z});
    pose(scene, root, "Idle", {-k.holdX - 0.04f, y - 0.05f, Z});
    pose(scene, root, "Catch", {-k.holdX - 0.06f, y + 0.05f, Z});
    pose(scene, root, "Flats", {-0.14f, y, Z}, {0.0f, 0.0f, k.flatsRoll});
    const float wide = k.holdX + k.width;
    addThrow(scene, root,
             {"Top",
              ThrowConfig::SAME,
              {-0.16f, y, Z},
              {-wide - 0.04f, y, Z},
              {-wide - 0.12f, y, Z},
              true,
              false});
    addThrow(scene, root,
             {"Center",
              ThrowConfig::CROSS,
              {-0.12f, y, Z},
              {-wide, y, Z},
              {-wide - 0.1f, y, Z},
              false,
              false});
    addThrow(scene, root,
             {"Bottom",
              ThrowConfig::LOW,
              {-0.14f, y - 0.04f, Z},
              {-k.holdX, y, Z},
              {-k.holdX, y, Z},
              false,
              true,
              1.2f,
              1.2f});

    auto& config = scene.createNode(k.name, &configParent).addComponent<ThrowConfig>();
    config.setPaths(std::string(props::POSES_ROOT) + "/" + k.name + "/");
    return config;
}

}  // namespace

PropTemplates buildPropTemplates(engine::Scene& scene, engine::Node& selector,
                                 engine::Node& configParent, engine::Node& ikPositions) {
    engine::Node* poses = ikPositions.find(props::POSES_ROOT);
    if (!poses) poses = &scene.createNode(props::POSES_ROOT, &ikPositions);

    PropTemplates out;
    out.ballConfig = &configuration(scene, configParent, *poses, {"Ball", 0.22f, 0.04f, 0.0f});
    out.ringConfig = &configuration(scene, configParent, *poses, {"Ring", 0.24f, 0.04f, 0.0f});
    out.clubConfig = &configuration(scene, configParent, *poses, {"Club", 0.24f, 0.04f, 90.0f});

    const glm::vec4 red(0.86f, 0.12f, 0.12f, 1), blue(0.1f, 0.3f, 0.9f, 1),
        yellow(0.98f, 0.82f, 0.1f, 1), orange(1.0f, 0.5f, 0.05f, 1), green(0.15f, 0.8f, 0.3f, 1),
        magenta(0.9f, 0.15f, 0.7f, 1), purple(0.5f, 0.2f, 0.85f, 1);
    out.props = {
        &ball(scene, selector, configParent, "Ball Red", red),
        &ball(scene, selector, configParent, "Ball Blue", blue),
        &ball(scene, selector, configParent, "Ball Yellow", yellow),
        &ring(scene, selector, configParent, "Ring Orange", orange),
        &ring(scene, selector, configParent, "Ring Green", green),
        &ring(scene, selector, configParent, "Ring Magenta", magenta),
        &club(scene, selector, configParent, "Club Red", red),
        &club(scene, selector, configParent, "Club Blue", blue),
        &club(scene, selector, configParent, "Club Green", green),
        &club(scene, selector, configParent, "Club Purple", purple),
        &ball(scene, selector, configParent, "Ball White", glm::vec4(0.95f, 0.95f, 0.92f, 1)),
    };
    return out;
}

}  // namespace game
