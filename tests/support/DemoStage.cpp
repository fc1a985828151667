/*
 * Assembles a self-contained juggling scene from primitive meshes and animates it from the scene
 * clock. The build step creates one root node, then adds the view, the studio, the figure, the
 * props, the title and the interface beneath it. The animation component sits on that root and
 * holds plain pointers to the prop nodes and the title, which are filled in after it is created.
 * On each update it works out the prop positions from the current time alone, so a given time
 * produces the same poses whatever frames came before. The figure itself does not move; the flight
 * path is laid out to meet its hands.
 */
#include "tests/support/DemoStage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/render/UiPainter.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"

namespace support {
namespace {

using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Node;

constexpr float PI = 3.14159265358979f;

// Returns a new material on each call. Parts share one only when the caller passes the same
// pointer on, so a caller may go on editing its own result, as the club code does with the band
// pattern.
std::shared_ptr<Material> material(glm::vec3 c, float shininess = 24.0f, float specular = 0.2f,
                                   float rim = 1.0f) {
    auto m = std::make_shared<Material>(glm::vec4(c, 1.0f));
    m->rimStrength = rim;
    m->shininess = shininess;
    m->specular = specular;
    return m;
}

Node& shape(engine::Scene& scene, Node& parent, const char* name, std::shared_ptr<Mesh> mesh,
            std::shared_ptr<Material> mat, glm::vec3 position, bool shadow = false) {
    Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(position);
    auto& r = n.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    // Set explicitly either way, so a part built here casts a shadow only if its caller asked for
    // it. In this scene those are the hips and the two feet.
    r.castShadows = shadow;
    return n;
}

// A capsule from joint a to joint b, as the mannequin's limbs are.
Node& limb(engine::Scene& scene, Node& parent, const char* name, glm::vec3 a, glm::vec3 b,
           float radius, std::shared_ptr<Material> mat) {
    // The joints must not coincide, since a zero vector cannot be normalized for the rotation
    // below. Adding one radius at each end puts the centres of the round caps on the joints, so
    // neighbouring limbs overlap there without a gap. For joints 0.3 apart and a radius of 0.05
    // the capsule is 0.4 long.
    const float length = glm::length(b - a);
    Node& n = shape(scene, parent, name, Mesh::capsule(radius, length + 2.0f * radius, 20, 6),
                    std::move(mat), (a + b) * 0.5f);
    n.setLocalRotation(engine::fromToRotation(glm::vec3(0, 1, 0), glm::normalize(b - a)));
    return n;
}

// A studio cyclorama: a floor disc whose rim sweeps up into a wall all round, seen
// from inside.
std::shared_ptr<Mesh> studioMesh() {
    // Points are radius and height. The flat floor ends at radius 5.5, a quarter circle of radius
    // 3.5 carries on to (9, 3.5), and a straight wall then rises to 14. The loop starts at 1
    // because step 0 would repeat the point (5.5, 0).
    std::vector<glm::vec2> profile = {{0.0f, 0.0f}, {5.5f, 0.0f}};
    for (int i = 1; i <= 12; ++i) {
        const float a = static_cast<float>(i) / 12.0f * PI * 0.5f;
        profile.emplace_back(5.5f + 3.5f * std::sin(a), 3.5f - 3.5f * std::cos(a));
    }
    profile.emplace_back(9.0f, 14.0f);
    auto m = Mesh::lathe(profile, 96);
    // Turning the surface inside out takes both steps: the normals are negated for the lighting,
    // and two indices of each triangle are swapped so that the winding agrees with them.
    for (auto& n : m->normals) n = -n;
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3)
        std::swap(m->indices[t + 1], m->indices[t + 2]);
    return m;
}

// The profile runs from the knob at height 0 to the tip at 0.5, in radius and height. The colour
// is stored in the vertices, so clubs of different colours need separate meshes. The 0.2005 limit
// falls between the profile points at 0.2 and 0.2015, which keeps the change from handle to body
// within 1.5 mm.
std::shared_ptr<Mesh> clubMesh(glm::vec3 handleColor) {
    auto m = Mesh::lathe({{0.0f, 0.0f},
                          {0.017f, 0.002f},
                          {0.023f, 0.011f},
                          {0.019f, 0.022f},
                          {0.0125f, 0.032f},
                          {0.0135f, 0.15f},
                          {0.0155f, 0.2f},
                          {0.0165f, 0.2015f},
                          {0.022f, 0.245f},
                          {0.034f, 0.3f},
                          {0.0425f, 0.355f},
                          {0.045f, 0.395f},
                          {0.041f, 0.445f},
                          {0.029f, 0.483f},
                          {0.013f, 0.498f},
                          {0.0f, 0.5f}},
                         28);
    // Knob and handle in the prop's colour, the body white.
    m->colors.resize(m->positions.size());
    for (std::size_t i = 0; i < m->positions.size(); ++i)
        m->colors[i] =
            m->positions[i].y <= 0.2005f ? glm::vec4(handleColor, 1.0f) : glm::vec4(1.0f);
    return m;
}

// Moves the props through a three-beat cascade between the mannequin's hands and
// fades the trick name in and out.
class DemoJuggle final : public engine::Component {
  public:
    // Not owned. The index of a prop sets its place in the cycle, so the order of insertion
    // decides the order of throws.
    std::vector<Node*> props;
    engine::Text3D* title = nullptr;
    int kind = 0;       // 0 ball, 1 ring, 2 club
    float apex = 0.9f;  // metres above the hands

    void update() override {
        const float t = static_cast<float>(time().time());
        const int n = static_cast<int>(props.size());
        const float beat = 0.3f;  // seconds between throws
        // Each prop is thrown twice per cycle, once from each hand. Three props give 0.3 * 3 * 2 =
        // 1.8 s, and their offsets of a third of a cycle space the releases 0.3 s apart. The lower
        // bound of 2 gives a single prop a 1.2 s cycle instead of a hurried 0.6 s.
        const float cycle = beat * static_cast<float>(std::max(n, 2)) * 2.0f;
        for (int i = 0; i < n; ++i) {
            // Each prop alternates right-to-left and left-to-right throws.
            float phase =
                std::fmod(t / cycle + static_cast<float>(i) / static_cast<float>(n), 1.0f);
            const bool fromRight = phase < 0.5f;
            // Progress within the current half of the cycle, from release to the next release. A
            // phase of 0.75 is a left-hand throw with s = 0.5.
            float s = std::fmod(phase * 2.0f, 1.0f);
            const float side = fromRight ? -1.0f : 1.0f;
            // Share of each half cycle spent in the hand. With three props a half lasts 0.9 s, of
            // which about 0.7 s is flight and 0.2 s is carry.
            const float dwell = 0.22f;
            glm::vec3 p;
            float spin = 0.0f;
            if (s < 1.0f - dwell) {
                const float f = s / (1.0f - dwell);
                // The throw leaves the inside of one hand and comes down on the outside of the
                // other. The factor 4f(1 - f) is 0 at both ends and 1 at the middle, so the prop
                // starts and lands at height 1.1 and peaks exactly apex above that.
                const float x0 = side * 0.14f, x1 = -side * 0.34f;
                p = glm::vec3(x0 + (x1 - x0) * f, 1.1f + 4.0f * apex * f * (1.0f - f), -0.36f);
                // One whole turn per flight. Spin drops back to 0 for the carry, which is the same
                // angle as a full turn, so the club does not jump when caught.
                spin = f;
            } else {
                // Carried in the hand from the catch out wide to the throw inside.
                const float f = (s - (1.0f - dwell)) / dwell;
                // The carry starts at the landing point of the flight and ends at the release
                // point of the next throw, whose side has the opposite sign. Changing one of these
                // offsets means changing its partner in the flight branch, or the prop will jump.
                // The sine dips the hand path by 8 cm and returns it to 1.1.
                const float x0 = -side * 0.34f, x1 = -side * 0.14f;
                p = glm::vec3(x0 + (x1 - x0) * f, 1.1f - 0.08f * std::sin(f * PI), -0.36f);
            }
            Node* prop = props[static_cast<std::size_t>(i)];
            prop->setPosition(p);
            if (kind == 2)
                prop->setRotation(engine::fromEuler(-20.0f - spin * 360.0f, 0.0f, side * 8.0f));
            if (kind == 1) prop->setRotation(engine::fromEuler(90.0f, side * 10.0f, 0.0f));
        }
        if (title) {
            // The title repeats every six seconds: it fades in over the first half second, stays
            // full until 4.5, fades out by 5 and is hidden for the last second, where the negative
            // value is clamped to 0.
            const float shown = std::fmod(t, 6.0f);
            title->alpha = std::clamp(std::min(shown * 2.0f, (5.0f - shown) * 2.0f), 0.0f, 1.0f);
            // A small pop on entry: the scale starts at 1.08 and settles at 1 after a third of a
            // second.
            title->node().setLocalScale(
                glm::vec3(1.0f + 0.08f * std::max(0.0f, 1.0f - shown * 3.0f)));
        }
    }
};

// The pivot equals the anchor, so the position is the offset between matching points of widget and
// parent. Anchor (1, 1) with (-24, -24) puts the top right corner 24 units in from that corner of
// the parent. Because both anchors coincide, the size is the widget's own and does not follow the
// parent.
Node& widget(engine::Scene& scene, Node& parent, const char* name, glm::vec2 anchor,
             glm::vec2 position, glm::vec2 size) {
    Node& n = scene.createNode(name, &parent);
    auto& rt = n.addComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return n;
}

// Fills the parent with a 12 unit inset, so the text is placed by the parent's size and the
// alignment. The component is returned so that callers can make it bold or hand it to a drop-down.
engine::Text& label(engine::Scene& scene, Node& parent, const std::string& text, float size,
                    engine::TextAnchor alignment, glm::vec4 color = glm::vec4(1.0f)) {
    Node& n = scene.createNode("Label", &parent);
    n.addComponent<engine::RectTransform>().stretch(12.0f);
    auto& t = n.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.color = color;
    return t;
}

// A settings panel with a slider, a switch and a drop-down.
void buildSettingsPanel(engine::Scene& scene, Node& ui, glm::vec4 panelColor) {
    Node& settings =
        widget(scene, ui, "Settings", {1.0f, 1.0f}, {-24.0f, -24.0f}, {300.0f, 250.0f});
    auto& settingsBack = settings.addComponent<engine::Image>();
    settingsBack.color = panelColor;
    settingsBack.cornerRadius = 22.0f;
    Node& heightLabel =
        widget(scene, settings, "Height Label", {0.0f, 1.0f}, {8.0f, -8.0f}, {284.0f, 44.0f});
    label(scene, heightLabel, "Throw height", 20.0f, engine::TextAnchor::MiddleLeft);
    Node& height =
        widget(scene, settings, "Height", {0.0f, 1.0f}, {20.0f, -52.0f}, {260.0f, 44.0f});
    auto& slider = height.addComponent<engine::Slider>();
    slider.setValueWithoutNotify(0.6f);
    Node& slow =
        widget(scene, settings, "Slow Motion", {0.0f, 1.0f}, {8.0f, -104.0f}, {284.0f, 52.0f});
    label(scene, slow, "Slow motion", 20.0f, engine::TextAnchor::MiddleLeft);
    // Anchored to the middle of the row's right edge, so it stays vertically centred beside its
    // label if the row height changes.
    Node& slowSwitch = widget(scene, slow, "Switch", {1.0f, 0.5f}, {-10.0f, 0.0f}, {76.0f, 44.0f});
    slowSwitch.addComponent<engine::Toggle>().setIsOnWithoutNotify(true);
    Node& props = widget(scene, settings, "Props", {0.0f, 1.0f}, {20.0f, -170.0f}, {260.0f, 56.0f});
    auto& propsBack = props.addComponent<engine::Image>();
    propsBack.color = glm::vec4(0.95f, 0.95f, 0.97f, 1.0f);
    propsBack.cornerRadius = 14.0f;
    auto& dropdown = props.addComponent<engine::Dropdown>();
    // The caption and the options are both in place before the shown value is refreshed; keep that
    // order, as the refresh draws on them.
    dropdown.captionText =
        &label(scene, props, "", 22.0f, engine::TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.12f, 1.0f});
    dropdown.addOptions({"3 balls", "4 balls", "5 balls"});
    dropdown.refreshShownValue();
}

// The practice screen's controls: large, rounded, readable on a phone-sized window.
void buildInterface(engine::Scene& scene, Node& root) {
    root.addComponent<engine::EventSystem>();
    Node& ui = scene.createNode("Canvas", &root);
    auto& canvas = ui.addComponent<engine::Canvas>();
    // The widget sizes and offsets below are chosen against this resolution.
    canvas.referenceResolution = glm::vec2(1280.0f, 720.0f);
    const glm::vec4 panelColor(0.09f, 0.1f, 0.14f, 0.72f);

    Node& counter = widget(scene, ui, "Catches", {0.0f, 1.0f}, {24.0f, -24.0f}, {220.0f, 96.0f});
    auto& counterBack = counter.addComponent<engine::Image>();
    counterBack.color = panelColor;
    counterBack.cornerRadius = 22.0f;
    label(scene, counter, "CATCHES", 18.0f, engine::TextAnchor::UpperLeft,
          {0.75f, 0.78f, 0.85f, 1.0f});
    label(scene, counter, "27", 44.0f, engine::TextAnchor::LowerLeft).bold = true;

    buildSettingsPanel(scene, ui, panelColor);

    Node& catchButton = widget(scene, ui, "Catch", {0.5f, 0.0f}, {0.0f, 28.0f}, {260.0f, 84.0f});
    auto& catchBack = catchButton.addComponent<engine::Image>();
    catchBack.color = app::UiPainter::ACCENT;
    // Half the button's height of 84, which turns the ends into full semicircles. The hand buttons
    // use 52 for a size of 104 and so become circles.
    catchBack.cornerRadius = 42.0f;
    catchButton.addComponent<engine::Button>();
    label(scene, catchButton, "Catch all", 30.0f, engine::TextAnchor::MiddleCenter,
          {0.12f, 0.08f, 0.04f, 1.0f})
        .bold = true;

    for (const float side : {-1.0f, 1.0f}) {
        // The sign picks the bottom corner and points the margin inwards: -1 gives anchor 0 with
        // an offset of +28, and 1 gives anchor 1 with -28.
        Node& b = widget(scene, ui, side < 0 ? "Left Hand" : "Right Hand",
                         {side < 0 ? 0.0f : 1.0f, 0.0f}, {side * -28.0f, 28.0f}, {104.0f, 104.0f});
        auto& back = b.addComponent<engine::Image>();
        back.color = panelColor;
        back.cornerRadius = 52.0f;
        b.addComponent<engine::Button>();
        Node& arrow = widget(scene, b, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
        arrow.getComponent<engine::RectTransform>()->pivot = glm::vec2(0.5f);
        auto& icon = arrow.addComponent<engine::Image>();
        icon.sprite = "up";
        icon.color = glm::vec4(1.0f, 1.0f, 1.0f, 0.95f);
        // The icon covers the middle of the button, so it must not take the pointer hits meant for
        // the button underneath.
        icon.raycastTarget = false;
    }
}

// The camera and the lights.
void buildView(engine::Scene& scene, Node& root) {
    Node& cam = scene.createNode("Main Camera", &root);
    cam.setTag("MainCamera");
    // Inside the studio shell, which is centred on z = 2 with a radius of 9 and so reaches from z
    // = -7 to 11. Moving the camera back past -7 would put it behind the wall.
    cam.setPosition({0.0f, 1.35f, -4.4f});
    cam.lookAt({0.0f, 1.3f, 0.0f});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 40.0f;
    camera.clearColor = glm::vec4(0.25f, 0.28f, 0.34f, 1.0f);
    camera.farClipPlane = 40.0f;

    // Normalizes the direction, so callers may pass any length except zero. That is why the
    // ambient light is given a direction as well.
    auto light = [&](const char* name, engine::Light::Type type, glm::vec3 color, float intensity,
                     glm::vec3 direction) {
        Node& n = scene.createNode(name, &root);
        n.setRotation(engine::lookRotation(glm::normalize(direction)));
        n.addComponent<engine::Light>(type, color, intensity);
    };
    light("Key Light", engine::Light::Type::Directional, {1.0f, 0.9f, 0.76f}, 0.9f,
          {0.55f, -0.75f, 0.5f});
    light("Fill Light", engine::Light::Type::Directional, {0.6f, 0.72f, 0.95f}, 0.45f,
          {-0.75f, -0.25f, 0.6f});
    light("Rim Light", engine::Light::Type::Rim, {0.9f, 0.95f, 1.0f}, 1.1f, {0.15f, -0.45f, -1.0f});
    // Built without the helper because a point light needs a position and a range instead of a
    // direction.
    Node& spot = scene.createNode("Stage Light", &root);
    spot.setPosition({0.0f, 3.6f, -1.2f});
    auto& pool = spot.addComponent<engine::Light>(engine::Light::Type::Point,
                                                  glm::vec3(1.0f, 0.88f, 0.7f), 0.9f);
    pool.range = 8.0f;
    light("Ambient", engine::Light::Type::Ambient, {0.42f, 0.44f, 0.52f}, 1.0f, {0, 0, 1});
}

void buildStudio(engine::Scene& scene, Node& root) {
    // A quiet studio: the floor curves up into the back wall without a seam.
    shape(scene, root, "Floor", studioMesh(), material({0.36f, 0.35f, 0.36f}, 8.0f, 0.03f, 0.0f),
          {0.0f, 0.0f, 2.0f});
    // Raised 2 mm above the floor, with the chalk ring 2 mm higher still, so that the coplanar
    // surfaces do not flicker through each other.
    auto& stageDisc =
        shape(scene, root, "Stage Circle", Mesh::disc(1.9f, 96),
              material({0.42f, 0.4f, 0.38f}, 8.0f, 0.04f, 0.0f), {0.0f, 0.002f, 0.0f});
    (void)stageDisc;
    auto& ring = scene.createNode("Chalk Ring", &root).addComponent<engine::LineRenderer>();
    for (int i = 0; i < 96; ++i) {
        // The last point stops one step short of the full turn, at 356.25 degrees; the loop flag
        // draws the closing segment, so the first point is not repeated.
        const float a = 2.0f * PI * static_cast<float>(i) / 96.0f;
        ring.positions.emplace_back(1.9f * std::cos(a), 0.004f, 1.9f * std::sin(a));
    }
    ring.loop = true;
    ring.width = 0.025f;
    ring.color = glm::vec4(0.92f, 0.9f, 0.85f, 0.55f);
}

void buildMannequin(engine::Scene& scene, Node& root) {
    Node& body = scene.createNode("Juggler", &root);
    // The four materials are shared by the parts that use them, so editing one after this point
    // would change all of those parts.
    const auto skin = material({0.94f, 0.78f, 0.64f}, 16.0f, 0.15f);
    const auto shirt = material({0.16f, 0.56f, 0.66f}, 12.0f, 0.12f);
    const auto trousers = material({0.2f, 0.22f, 0.32f}, 10.0f, 0.08f);
    const auto shoes = material({0.13f, 0.12f, 0.14f}, 40.0f, 0.3f);
    Node& hips = shape(scene, body, "Hips", Mesh::box({0.34f, 0.2f, 0.21f}, 0.08f, 4), trousers,
                       {0.0f, 0.96f, 0.0f}, true);
    hips.getComponent<MeshRenderer>()->shadowRadius = 0.42f;
    Node& torso =
        shape(scene, body, "Chest", Mesh::capsule(0.18f, 0.62f, 28, 8), shirt, {0.0f, 1.27f, 0.0f});
    torso.setLocalScale({1.1f, 1.0f, 0.72f});
    shape(scene, body, "Neck", Mesh::cylinder(0.05f, 0.12f, 20), skin, {0.0f, 1.57f, 0.0f});
    Node& head =
        shape(scene, body, "Head", Mesh::sphere(0.118f, 32, 20), skin, {0.0f, 1.71f, -0.005f});
    head.setLocalScale({0.95f, 1.1f, 1.0f});
    // Builds both halves of the body by mirroring x. The forearms reach forward to negative z,
    // towards the camera, which is also where the props fly. The hands end up at height 1.1 and z
    // = -0.33, so the catch height and depth in the animation have to follow if the wrists are
    // moved.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 shoulder(side * 0.235f, 1.46f, 0.0f), elbow(side * 0.28f, 1.18f, -0.04f),
            wrist(side * 0.3f, 1.1f, -0.3f);
        shape(scene, body, "Shoulder", Mesh::sphere(0.07f, 20, 12), shirt, shoulder);
        limb(scene, body, "UpperArm", shoulder, elbow, 0.058f, shirt);
        limb(scene, body, "Forearm", elbow, wrist, 0.045f, skin);
        shape(scene, body, "Hand", Mesh::sphere(0.05f, 20, 12), skin,
              wrist + glm::vec3(0.0f, 0.0f, -0.03f));
        const glm::vec3 hip(side * 0.1f, 0.92f, 0.0f), knee(side * 0.11f, 0.5f, -0.02f),
            ankle(side * 0.115f, 0.1f, 0.0f);
        limb(scene, body, "Thigh", hip, knee, 0.075f, trousers);
        limb(scene, body, "Shin", knee, ankle, 0.058f, trousers);
        Node& foot = shape(scene, body, "Foot", Mesh::box({0.11f, 0.075f, 0.26f}, 0.035f, 3), shoes,
                           {side * 0.118f, 0.04f, -0.05f}, true);
        foot.getComponent<MeshRenderer>()->shadowRadius = 0.16f;
    }
}

void buildProps(engine::Scene& scene, Node& root, DemoJuggle& juggle, int props,
                const std::string& kindName) {
    // Props in primary colours that read against the calm stage.
    const glm::vec3 colours[] = {{0.93f, 0.16f, 0.14f}, {1.0f, 0.8f, 0.08f},  {0.12f, 0.42f, 0.95f},
                                 {0.15f, 0.75f, 0.3f},  {1.0f, 0.45f, 0.05f}, {0.62f, 0.22f, 0.85f},
                                 {0.95f, 0.3f, 0.6f}};
    // An unrecognized name falls back to balls.
    const int kind = kindName == "ring" ? 1 : kindName == "club" ? 2 : 0;
    juggle.kind = kind;
    // More props fly higher: three give 0.75 + 0.18 = 0.93, a peak of 2.03 above the floor. The
    // clamp matches the one on the loop below, so the height suits the number of props really
    // created.
    juggle.apex =
        0.75f + 0.06f * static_cast<float>(std::clamp(props, 1, game::GameManager::MAX_NUM_ITEMS));
    // One ball mesh and one ring mesh serve the whole set, since their colour comes from the
    // material.
    const auto ballMesh = Mesh::sphere(0.05f, 28, 18);
    const auto ringMesh = Mesh::torus(0.16f, 0.013f, 48, 12);
    // A count of zero or less still produces one prop.
    for (int i = 0; i < std::clamp(props, 1, game::GameManager::MAX_NUM_ITEMS); ++i) {
        // The palette has seven entries and wraps around, so an eighth prop would repeat the first
        // colour.
        const glm::vec3 c = colours[static_cast<std::size_t>(i) % std::size(colours)];
        Node& prop = scene.createNode("Prop", &root);
        if (kind == 0) {
            auto& r = prop.addComponent<MeshRenderer>(ballMesh, material(c, 48.0f, 0.35f));
            r.shadowRadius = 0.1f;
        } else if (kind == 1) {
            auto& r = prop.addComponent<MeshRenderer>(ringMesh, material(c, 40.0f, 0.3f));
            r.shadowRadius = 0.17f;
        } else {
            // The mesh hangs on a child node because the animation moves and turns the outer one.
            // The offset puts the turning point 0.33 m up the club instead of at the knob.
            Node& club = scene.createNode("Club", &prop);
            club.setLocalPosition({0.0f, -0.33f, 0.0f});  // the spin centre sits in the body
            auto mat = material({1.0f, 1.0f, 1.0f}, 40.0f, 0.3f);
            mat->pattern = Material::Pattern::Bands;
            mat->secondaryColor = glm::vec4(c, 1.0f);
            mat->patternScale = 10.0f;  // one band: 0.34 to 0.38 m up the club
            // A fraction of the 10 m period: 0.004 * 10 = 0.04 m, the height of the band. With a
            // period far longer than the club, no second band can appear on it.
            mat->patternWidth = 0.004f;
            mat->patternOffset = 0.38f - 10.0f;
            auto& r = club.addComponent<MeshRenderer>(clubMesh(c), mat);
            r.shadowRadius = 0.12f;
        }
        juggle.props.push_back(&prop);
    }
}

}  // namespace

// The animation component has to exist before the props are built, because they register
// themselves with it and set its kind and apex. The title is attached last, and the update skips
// it while the pointer is null.
void DemoStage::build(engine::Scene& scene, int props, const std::string& kindName) {
    Node& root = scene.createNode("Stage");
    buildView(scene, root);
    buildStudio(scene, root);
    buildMannequin(scene, root);
    auto& juggle = root.addComponent<DemoJuggle>();
    buildProps(scene, root, juggle, props, kindName);

    Node& titleNode = scene.createNode("Trick Name", &root);
    titleNode.setPosition({0.0f, 2.62f, 0.3f});
    auto& title = titleNode.addComponent<engine::Text3D>();
    title.text = props >= 3 ? "Cascade" : "Exchange";
    title.size = 0.3f;
    title.color = glm::vec4(1.0f, 0.86f, 0.36f, 1.0f);
    title.outlineColor = glm::vec4(0.12f, 0.08f, 0.04f, 0.6f);
    juggle.title = &title;

    buildInterface(scene, root);
}

}  // namespace support
