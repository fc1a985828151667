#include "scene/GameScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "audience/AudioManager.h"
#include "editor/TrickEditor.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "input/ActInput.h"
#include "input/KeyInput.h"
#include "input/TouchSwipe.h"
#include "presentation/ApplicationHandler.h"
#include "presentation/CameraController.h"
#include "presentation/FieldOfViewFit.h"
#include "recording/ActRecorder.h"
#include "scene/CatchFlash.h"
#include "scene/CharacterLooks.h"
#include "scene/DropFlash.h"
#include "scene/JugglerRig.h"
#include "scene/StageDisplay.h"
#include "scene/TrickEditorScene.h"
#include "services/GameServices.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/TrickHandler.h"

namespace game {
namespace {

constexpr float PI = 3.14159265358979f;

// The camera frames the whole figure, from a strip of floor under the feet (where the
// shadows show the landings) to a little above the highest throw. Its vertical field of
// view of 40 degrees keeps the perspective mild, so that throw heights read true.
constexpr float CAMERA_FOV = 40.0f;
// Metres: the floor strip under the feet, deep enough that the shadows there and the feet
// stay clear of the controls along the bottom edge of the screen.
constexpr float FRAME_BOTTOM = -0.45f;
// Headroom above the top of the throws: a club's length standing on its knob, the props
// flying 30 cm nearer the camera than the figure (they look bigger and higher), the catch
// counter along the top edge of the screen, and air, so that no prop ever hides under the
// counter or touches the edge.
constexpr float FRAME_HEADROOM = 0.9f;
// The camera stands this much above the middle of the frame and looks slightly down, so
// that the floor and the shadows on it stay in view.
constexpr float CAMERA_RISE = 0.6f;
// The tops of the throws (metres above the feet) the low and the high viewpoints frame.
// Throws with the hands at 1.08 m reach 2.1 m (one prop, height 1) to 3.4 m (seven balls);
// the camera runs on along the same line beyond them for the slider's highest settings.
constexpr float LOW_VIEW_TOP = 1.0f;
constexpr float HIGH_VIEW_TOP = 4.0f;

// The view that frames the act up to throws reaching `top` metres above the feet.
void frameView(engine::Node& view, float top) {
    const float upper = top + FRAME_HEADROOM;
    const float centre = 0.5f * (FRAME_BOTTOM + upper);
    const float distance =
        0.5f * (upper - FRAME_BOTTOM) / std::tan(glm::radians(CAMERA_FOV * 0.5f));
    const glm::vec3 position(0.0f, centre + CAMERA_RISE, -distance);
    view.setLocalPosition(position);
    view.setLocalRotation(engine::lookRotation(glm::vec3(0.0f, centre, 0.0f) - position));
}

// A warm key light from the front left above the audience, a cool fill from the other
// side, a rim light from behind that lifts the figure and the props off the backdrop, a
// soft stage light over the mark and a blue-grey ambient so that shadows never go black.
void buildLights(engine::Scene& scene, engine::Node& parent) {
    engine::Node& lights = scene.createNode("Lights", &parent);
    auto light = [&](const char* name, engine::Light::Type type, glm::vec3 color, float intensity,
                     glm::vec3 direction) -> engine::Light& {
        engine::Node& n = scene.createNode(name, &lights);
        n.setRotation(engine::lookRotation(glm::normalize(direction)));
        return n.addComponent<engine::Light>(type, color, intensity);
    };
    light("Key", engine::Light::Type::Directional, {1.0f, 0.9f, 0.76f}, 0.9f,
          {0.55f, -0.75f, 0.5f});
    light("Fill", engine::Light::Type::Directional, {0.6f, 0.72f, 0.95f}, 0.45f,
          {-0.75f, -0.25f, 0.6f});
    light("Rim", engine::Light::Type::Rim, {0.9f, 0.95f, 1.0f}, 1.1f, {0.15f, -0.45f, -1.0f});
    engine::Light& pool = light("StageLight", engine::Light::Type::Point, {1.0f, 0.88f, 0.7f}, 0.9f,
                                {0.0f, -1.0f, 0.0f});
    pool.node().setPosition({0.0f, 3.6f, -1.2f});
    pool.range = 8.0f;
    // Two cooler pools washing the back wall either side of the act give the studio depth.
    for (const float side : {-1.0f, 1.0f}) {
        engine::Light& wash =
            light(side < 0.0f ? "WallWashLeft" : "WallWashRight", engine::Light::Type::Point,
                  {0.55f, 0.7f, 1.0f}, 0.8f, {0.0f, -1.0f, 0.0f});
        wash.node().setPosition({side * 3.8f, 2.6f, 7.6f});
        wash.range = 4.5f;
    }
    light("Ambient", engine::Light::Type::Ambient, {0.42f, 0.44f, 0.52f}, 1.0f, {0, 0, 1});
}

engine::Camera& buildCamera(engine::Scene& scene, engine::Node& parent, GameManager& gm) {
    engine::Node& rig = scene.createNode("CameraRig", &parent);
    engine::Node& low = scene.createNode("LowView", &rig);
    frameView(low, LOW_VIEW_TOP);
    engine::Node& high = scene.createNode("HighView", &rig);
    frameView(high, HIGH_VIEW_TOP);
    engine::Node& camNode = scene.createNode("Main Camera", &rig);
    camNode.setTag("MainCamera");
    frameView(camNode, 2.4f);  // a three-ball cascade until the first throw height arrives
    auto& cam = camNode.addComponent<engine::Camera>();
    cam.fieldOfView = CAMERA_FOV;
    // Upright phones see a little more round the act: at least 30 degrees across keeps
    // both hands and the props thrown between them clear of the side controls.
    auto& fit = camNode.addComponent<FieldOfViewFit>();
    fit.baseFieldOfView = CAMERA_FOV;
    fit.minHorizontalFieldOfView = 30.0f;
    cam.farClipPlane = 60.0f;
    // The top of the backdrop gradient: a calm slate that the saturated props read against.
    cam.clearColor = {0.25f, 0.28f, 0.34f, 1.0f};

    auto& controller = rig.addComponent<CameraController>();
    controller.minPosition = &low;
    controller.maxPosition = &high;
    controller.minHeight = LOW_VIEW_TOP;
    controller.maxHeight = HIGH_VIEW_TOP;
    controller.camTransform = &camNode;
    gm.currentCamera = &controller;
    return cam;
}

// A seamless studio: the floor curves up into the back wall (a cyclorama), turned inside
// out so that it is seen from within. 11 m of flat floor round the mark keeps the wall
// behind the camera even at the slider's highest settings.
std::shared_ptr<engine::Mesh> studioMesh() {
    constexpr float FLAT = 11.0f, BEND = 3.5f, TOP = 14.0f;
    // Rings every half metre on the flat floor: it is lit at its vertices.
    std::vector<glm::vec2> profile;
    for (float r = 0.0f; r < FLAT; r += 0.5f) profile.emplace_back(r, 0.0f);
    profile.emplace_back(FLAT, 0.0f);
    for (int i = 1; i <= 12; ++i) {
        const float a = static_cast<float>(i) / 12.0f * PI * 0.5f;
        profile.emplace_back(FLAT + BEND * std::sin(a), BEND - BEND * std::cos(a));
    }
    profile.emplace_back(FLAT + BEND, TOP);
    auto m = engine::Mesh::lathe(profile, 96);
    for (auto& n : m->normals) n = -n;
    // The wall darkens as it rises and the floor as it leaves the mark: the act stands in
    // the light, the studio falls away behind it.
    m->colors.resize(m->positions.size());
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const glm::vec3 p = m->positions[i];
        const float rise = std::clamp(p.y / 6.0f, 0.0f, 1.0f);
        const float away = std::clamp((std::sqrt(p.x * p.x + p.z * p.z) - 2.5f) / 8.5f, 0.0f, 1.0f);
        m->colors[i] = glm::vec4(glm::vec3(1.0f - 0.2f * away) * (1.0f - 0.3f * rise), 1.0f);
    }
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3)
        std::swap(m->indices[t + 1], m->indices[t + 2]);
    return m;
}

// The bounds of the act, 12 m wide and deep and 8 m high on the floor, as thin walls
// outside it and a lid above: one volume holding the whole act would overlap every prop on
// every step, and a prop only ever meets a wall on its way out.
void buildBounds(engine::Scene& scene, engine::Node& stage) {
    constexpr float kHalfWidth = 6.0f;
    constexpr float kHeight = 8.0f;
    constexpr float kWall = 0.5f;
    engine::Node& bounds = scene.createNode("Bounds", &stage);
    bounds.setTag(JugglerObject::boundsTag);
    struct Wall {
        const char* name;
        glm::vec3 centre;
        glm::vec3 size;
    };
    const float span = 2.0f * (kHalfWidth + kWall);
    const float side = kHalfWidth + 0.5f * kWall;
    const Wall walls[] = {
        {"Left", {-side, 0.5f * kHeight, 0.0f}, {kWall, kHeight, span}},
        {"Right", {side, 0.5f * kHeight, 0.0f}, {kWall, kHeight, span}},
        {"Back", {0.0f, 0.5f * kHeight, -side}, {span, kHeight, kWall}},
        {"Front", {0.0f, 0.5f * kHeight, side}, {span, kHeight, kWall}},
        {"Top", {0.0f, kHeight + 0.5f * kWall, 0.0f}, {span, kWall, span}},
    };
    for (const Wall& w : walls) {
        engine::Node& wall = scene.createNode(w.name, &bounds);
        wall.setTag(JugglerObject::boundsTag);
        wall.setLocalPosition(w.centre);
        auto& box = wall.addComponent<engine::BoxCollider>();
        box.setSize(w.size);
        box.setTrigger(true);
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> ringedDisc(float radius, float ringStep) {
    std::vector<glm::vec2> profile;
    for (float r = 0.0f; r < radius; r += ringStep) profile.emplace_back(r, 0.0f);
    profile.emplace_back(radius, 0.0f);
    auto m = engine::Mesh::lathe(profile, 96);
    // Turned like the studio: the lathe's flat profile faces down.
    for (auto& n : m->normals) n = glm::vec3(0.0f, 1.0f, 0.0f);
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3)
        std::swap(m->indices[t + 1], m->indices[t + 2]);
    return m;
}

namespace {

// The practice stage: a quiet studio floor with its "Ground" collider and trigger, the
// "Finish" bounds around the act and the stage reference on the character's mark.
engine::Node& buildStage(engine::Scene& scene, engine::Node& parent, GameScene& out) {
    engine::Node& stage = scene.createNode("Practice", &parent);
    // A muted warm grey studio, the wall behind the act 6 m away, and a slightly lighter
    // practice circle with a chalk line round the mark.
    engine::Node& floor = scene.createNode("Floor", &stage);
    floor.setLocalPosition({0.0f, 0.0f, 6.0f - 11.0f});
    auto studio =
        std::make_shared<engine::Material>(glm::vec4(0.36f, 0.35f, 0.36f, 1.0f), "Studio");
    studio->shininess = 0.0f;
    studio->specular = 0.0f;
    studio->rimStrength = 0.0f;
    floor.addComponent<engine::MeshRenderer>(studioMesh(), studio).castShadows = false;

    engine::Node& circle = scene.createNode("PracticeCircle", &stage);
    circle.setLocalPosition({0.0f, 0.002f, 0.0f});
    // A practice mat of soft concentric rings round the mark.
    auto mat = std::make_shared<engine::Material>(glm::vec4(0.46f, 0.42f, 0.38f, 1.0f), "Floor");
    mat->pattern = engine::Material::Pattern::Rings;
    mat->secondaryColor = glm::vec4(0.40f, 0.37f, 0.34f, 1.0f);
    mat->patternScale = 0.38f;
    mat->patternWidth = 0.35f;
    mat->shininess = 0.0f;
    mat->specular = 0.0f;
    mat->rimStrength = 0.0f;
    circle.addComponent<engine::MeshRenderer>(ringedDisc(1.9f, 0.25f), mat).castShadows = false;
    auto& chalk = scene.createNode("ChalkRing", &stage).addComponent<engine::LineRenderer>();
    for (int i = 0; i < 96; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 96.0f;
        chalk.positions.emplace_back(1.9f * std::cos(a), 0.004f, 1.9f * std::sin(a));
    }
    chalk.loop = true;
    chalk.width = 0.025f;
    chalk.color = glm::vec4(0.92f, 0.9f, 0.85f, 0.55f);

    buildStageFloor(scene, stage);

    engine::Node& reference = scene.createNode("Reference", &stage);
    out.reference = &reference;
    return stage;
}

engine::Slider& slider(engine::Scene& scene, engine::Node& parent, const char* name, float min,
                       float max, float value) {
    auto& s = scene.createNode(name, &parent).addComponent<engine::Slider>();
    s.setMinValue(min);
    s.setMaxValue(max);
    s.setValueWithoutNotify(value);
    return s;
}

void buildAudio(engine::Scene& scene, engine::Node& parent) {
    engine::Node& n = scene.createNode("AudioManager", &parent);
    n.addComponent<engine::AudioSource>();
    auto& audio = n.addComponent<AudioManager>();
    using E = engine::Synth::Effect;
    // In the order of the manager's clip table.
    for (E e : {E::Complete, E::Clap, E::Laugh, E::Fanfare, E::Throw, E::Thud})
        audio.clips.push_back(engine::Synth::generate(e));
}

// The characters waiting their turn, each with its own rig, props and ball. Their pivots
// sleep (props and ball sleep until an act needs them), so they cost nothing until chosen.
void buildOtherCharacters(engine::Scene& scene, engine::Node& world, GameScene& out) {
    engine::Node* templates = out.propTemplates;
    for (int c = 1; c < CHARACTER_COUNT; ++c) {
        engine::Node& holder = scene.createNode("Character" + std::to_string(c), &world);
        Juggler& j = buildJuggler(scene, holder, out, c);
        j.node().setActive(true);
        if (engine::Node* pivot = j.node().parent()) pivot->setActive(false);
        // The last one throws only the standard throws.
        if (c == CHARACTER_COUNT - 1) j.hasCustomThrowSupport = false;
        out.gameManager->jugglers.emplace_back(&j);
    }
    out.propTemplates = templates;
}

}  // namespace

void buildStageFloor(engine::Scene& scene, engine::Node& stage) {
    // Solid floor, its top at y = 0.
    engine::Node& ground = scene.createNode("GroundCollider", &stage);
    ground.setTag(JugglerObject::groundTag);
    ground.setLocalPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().setSize({20.0f, 1.0f, 20.0f});
    // A thin volume just above it switches a falling prop's colliders on before it lands.
    engine::Node& groundTrigger = scene.createNode("GroundTrigger", &stage);
    groundTrigger.setTag(JugglerObject::groundTag);
    groundTrigger.setLocalPosition({0.0f, 0.1f, 0.0f});
    auto& gt = groundTrigger.addComponent<engine::BoxCollider>();
    gt.setSize({20.0f, 0.2f, 20.0f});
    gt.setTrigger(true);
    buildBounds(scene, stage);
}

GameScene buildGameScene(engine::Scene& scene) {
    GameManager::resetStatics();
    engine::PhysicsWorld::of(scene);
    GameServices::install(scene);
    ActRecorder::install(scene);
    GameScene out;
    engine::Node& world = scene.createNode("World");
    buildLights(scene, world);
    out.stage = &buildStage(scene, world, out);
    buildAudio(scene, world);

    engine::Node& tricks = scene.createNode("TrickHandler", &world);
    out.trickHandler = &tricks.addComponent<TrickHandler>();
    buildStageDisplay(scene, world, *out.trickHandler);

    // The game manager and its screen share one object.
    engine::Node& main = scene.createNode("GameManager");
    main.setActive(false);
    auto& gm = main.addComponent<GameManager>();
    gm.refTtransform = out.reference;
    out.camera = &buildCamera(scene, world, gm);
    gm.cam = out.camera;
    main.addComponent<GameUIHandler>();
    main.addComponent<ApplicationHandler>();
    auto& swipe = main.addComponent<TouchSwipe>();
    engine::Node& controls = scene.createNode("Controls", &main);
    // Swipes of a fifth of the screen width.
    swipe.dragSensitivity = &slider(scene, controls, "SwipeSensitivity", 0.0f, 0.95f, 0.8f);
    gm.heightUISlider = &slider(scene, controls, "HeightSlider", 0.0f, 6.0f, 1.2f);
    gm.timePractice = &slider(scene, controls, "TimeSlider", 0.1f, 1.0f, 1.0f);
    gm.timeDemo = &slider(scene, controls, "DemoTimeSlider", 0.1f, 1.0f, 1.0f);
    out.gameManager = &gm;

    out.juggler = &buildJuggler(scene, world, out);
    gm.jugglers = {out.juggler};
    buildOtherCharacters(scene, world, out);
    out.editor = &buildTrickEditor(scene, world, *out.reference);
    gm.editor = out.editor;
    main.setActive(true);
    out.juggler->node().setActive(true);
    scene.createNode("CatchFlash", &world).addComponent<CatchFlash>().juggler = out.juggler;
    scene.createNode("DropFlash", &world).addComponent<DropFlash>().juggler = out.juggler;
    main.addComponent<KeyInput>();

    Juggler* juggler = out.juggler;
    out.trickHandler->setHandCounter([juggler](bool left) {
        JuggleHand* hand = juggler->getHand(left);
        return hand ? hand->getObjectCount() : 0;
    });
    out.trickHandler->setChallengeQuery([] { return GameManager::isChallenge(); });
    return out;
}

JugglerObject* findPropTemplate(const GameScene& gameScene, JugglerObject::Type type) {
    if (!gameScene.propTemplates) return nullptr;
    for (JugglerObject* jo : gameScene.propTemplates->getComponentsInChildren<JugglerObject>(true))
        if (jo->type == type) return jo;
    return nullptr;
}

JugglerObject::Type propTypeFromName(const std::string& name) {
    if (name == "ball") return JugglerObject::Type::BALL;
    if (name == "ring") return JugglerObject::Type::RING;
    if (name == "club") return JugglerObject::Type::CLUB;
    return JugglerObject::Type::UNDEFINED;
}

bool startPractice(GameScene& gameScene, int props, JugglerObject::Type type, bool balancing) {
    JugglerObject* prop = findPropTemplate(gameScene, type);
    if (!prop || !gameScene.juggler) return false;
    GameManager::state = GameManager::GameState::PRACTICE;
    if (GameManager* gm = gameScene.gameManager; gm && gm->timePractice)
        GameManager::setTimeScale(gm->timePractice->value());
    gameScene.juggler->initGame(props, prop, balancing, GameManager::GameState::PRACTICE);
    gameScene.juggler->play(true);
    return true;
}

}  // namespace game
