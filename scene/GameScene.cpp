#include "scene/GameScene.h"

#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "input/KeyInput.h"
#include "input/TouchSwipe.h"
#include "scene/JugglerRig.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "tricks/AudioManager.h"
#include "tricks/TrickHandler.h"
#include "scene/StageDisplay.h"

namespace game {
namespace {

// The camera frames the whole figure with room above for the highest throws: from the
// floor to about 3.7 m in the character's plane, above the apex of a seven-ball cascade.
constexpr glm::vec3 CAMERA_POSITION{0.0f, 1.8f, -5.4f};
constexpr glm::vec3 CAMERA_TARGET{0.0f, 1.75f, 0.0f};

void buildLights(engine::Scene& scene, engine::Node& parent) {
    engine::Node& lights = scene.createNode("Lights", &parent);
    auto light = [&](const char* name, engine::Light::Type type, glm::vec3 color, float intensity,
                     glm::vec3 from) {
        engine::Node& n = scene.createNode(name, &lights);
        n.setPosition(from);
        n.setRotation(engine::lookRotation(-from));
        n.addComponent<engine::Light>(type, color, intensity);
    };
    light("Key", engine::Light::Type::Directional, {1.0f, 0.92f, 0.80f}, 1.0f,
          {-3.0f, 5.0f, -4.0f});
    light("Fill", engine::Light::Type::Directional, {0.70f, 0.80f, 1.0f}, 0.35f,
          {4.0f, 2.0f, -3.0f});
    light("Rim", engine::Light::Type::Rim, {1.0f, 0.95f, 0.9f}, 0.6f, {0.0f, 3.0f, 5.0f});
    light("Ambient", engine::Light::Type::Ambient, {0.9f, 0.9f, 1.0f}, 0.3f, {0.0f, 1.0f, 0.0f});
}

engine::Camera& buildCamera(engine::Scene& scene, engine::Node& parent) {
    engine::Node& rig = scene.createNode("CameraRig", &parent);
    engine::Node& camNode = scene.createNode("Main Camera", &rig);
    camNode.setTag("MainCamera");
    camNode.setPosition(CAMERA_POSITION);
    camNode.setRotation(engine::lookRotation(CAMERA_TARGET - CAMERA_POSITION));
    auto& cam = camNode.addComponent<engine::Camera>();
    cam.fieldOfView = 40.0f;
    cam.clearColor = {0.16f, 0.17f, 0.20f, 1.0f};
    return cam;
}

// The practice stage: a quiet studio floor with its "Ground" collider and trigger, the
// "Finish" bounds around the act and the stage reference on the character's mark.
engine::Node& buildStage(engine::Scene& scene, engine::Node& parent, GameScene& out) {
    engine::Node& stage = scene.createNode("Practice", &parent);
    engine::Node& floor = scene.createNode("Floor", &stage);
    auto material =
        std::make_shared<engine::Material>(glm::vec4(0.46f, 0.42f, 0.38f, 1.0f), "Floor");
    material->pattern = engine::Material::Pattern::Checker;
    material->secondaryColor = {0.43f, 0.39f, 0.35f, 1.0f};
    material->patternScale = 1.0f;
    material->specular = 0.05f;
    auto& renderer = floor.addComponent<engine::MeshRenderer>(engine::Mesh::disc(7.0f), material);
    renderer.castShadows = false;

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
    // The bounds of the act.
    engine::Node& bounds = scene.createNode("Bounds", &stage);
    bounds.setTag(JugglerObject::boundsTag);
    bounds.setLocalPosition({0.0f, 4.0f, 0.0f});
    auto& b = bounds.addComponent<engine::BoxCollider>();
    b.setSize({12.0f, 8.0f, 12.0f});
    b.setTrigger(true);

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

}  // namespace

GameScene buildGameScene(engine::Scene& scene) {
    GameManager::resetStatics();
    engine::PhysicsWorld::of(scene);
    GameScene out;
    engine::Node& world = scene.createNode("World");
    buildLights(scene, world);
    out.camera = &buildCamera(scene, world);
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
    gm.cam = out.camera;
    main.addComponent<GameUIHandler>();
    auto& swipe = main.addComponent<TouchSwipe>();
    engine::Node& controls = scene.createNode("Controls", &main);
    // Swipes of a fifth of the screen width.
    swipe.dragSensitivity = &slider(scene, controls, "SwipeSensitivity", 0.0f, 0.95f, 0.8f);
    gm.heightUISlider = &slider(scene, controls, "HeightSlider", 0.0f, 6.0f, 1.2f);
    gm.timePractice = &slider(scene, controls, "TimeSlider", 0.1f, 1.0f, 1.0f);
    out.gameManager = &gm;

    out.juggler = &buildJuggler(scene, world, out);
    gm.jugglers = {out.juggler};
    main.setActive(true);
    out.juggler->node().setActive(true);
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

bool startPractice(GameScene& gameScene, int props, JugglerObject::Type type) {
    JugglerObject* prop = findPropTemplate(gameScene, type);
    if (!prop || !gameScene.juggler) return false;
    GameManager::state = GameManager::GameState::PRACTICE;
    if (GameManager* gm = gameScene.gameManager; gm && gm->timePractice)
        GameManager::setTimeScale(gm->timePractice->value());
    gameScene.juggler->initGame(props, prop, false, GameManager::GameState::PRACTICE);
    gameScene.juggler->play(true);
    return true;
}

}  // namespace game
