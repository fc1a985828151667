#include "scene/StageDisplay.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Text3D.h"
#include "localization/Localization.h"
#include "tricks/SiteswapDisplay.h"
#include "tricks/Spot.h"
#include "tricks/TrickHandler.h"
#include "tricks/TrickText.h"

namespace game {
namespace {

using TrickType = TrickHandler::TrickType;

// Above the head (the character is about 1.75 m tall) and a little towards the audience, so
// the name reads in front of the props' paths rather than behind them; low enough to clear
// the catch counter at the top of a wide window.
constexpr glm::vec3 DISPLAY_POSITION{0.0f, 2.2f, -0.25f};
constexpr float NAME_SIZE = 0.26f;      // metres per line: readable at 720 px wide
constexpr float NUMBER_SIZE = 0.34f;    // streak counts are short, so they can be bigger
constexpr float READOUT_SIZE = 0.17f;   // the siteswap under the names: a quieter line
constexpr float READOUT_DROP = -0.28f;  // metres below the names, above the head
constexpr float TIME_TO_LIVE = 2.0f;    // seconds of game time a name stays up
const glm::vec4 NAME_COLOUR{1.0f, 0.84f, 0.33f, 1.0f};  // warm gold, the stage's accent
const glm::vec4 NUMBER_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 OUTLINE{0.10f, 0.07f, 0.03f, 0.65f};

// The special moves are named through the translation table, as the game screen names
// them; every other trick takes the catalogue's display name.
const char* nameKey(TrickType type) {
    switch (type) {
        case TrickType::Clap:
            return "CLAP";
        case TrickType::Balance:
            return "BALANCE_CLUB";
        case TrickType::Pirouette:
            return "SINGLE_PIROUETTE";
        case TrickType::DoublePirouette:
            return "DOUBLE_PIROUETTE";
        default:
            return nullptr;
    }
}

std::string displayName(TrickType type) {
    const char* key = nameKey(type);
    if (key && Localization::HasTranslation(key)) return Localization::Translate(key);
    return std::string(TrickHandler::getTrick(type));
}

TrickText& stageText(engine::Scene& scene, engine::Node& parent, const std::string& name,
                     TrickType type, const std::string& text, float size, glm::vec4 colour) {
    engine::Node& n = scene.createNode(name, &parent);
    auto& trickText = n.addComponent<TrickText>();
    trickText.type = type;
    engine::Node& label = scene.createNode("Text", &n);
    auto& t = label.addComponent<engine::Text3D>();
    t.text = text;
    if (nameKey(type)) {
        // A translated name follows the language the player picks.
        engine::Ref<engine::Text3D> ref(&t);
        Localization::addListener([ref, type](SystemLanguage) {
            if (ref) ref->text = displayName(type);
        });
    }
    t.size = size;
    t.color = colour;
    t.outlineColor = OUTLINE;
    return trickText;
}

// The readout of what is juggled, one line under the names and clear of the head: the
// newest throws in white ending at the middle, the pattern they repeat in gold after them.
void buildSiteswapDisplay(engine::Scene& scene, engine::Node& spot, TrickHandler& handler) {
    engine::Node& root = scene.createNode("Siteswap", &spot);
    root.setLocalPosition({0.0f, READOUT_DROP, 0.0f});
    auto label = [&](const char* name, float x, engine::Text3D::Alignment alignment,
                     glm::vec4 colour) -> engine::Text3D& {
        engine::Node& n = scene.createNode(name, &root);
        n.setLocalPosition({x, 0.0f, 0.0f});
        n.setActive(false);
        auto& t = n.addComponent<engine::Text3D>();
        t.size = READOUT_SIZE;
        t.color = colour;
        t.outlineColor = OUTLINE;
        t.alignment = alignment;
        return t;
    };
    auto& display = root.addComponent<SiteswapDisplay>();
    display.handler = &handler;
    display.throwsText = &label("Throws", 0.12f, engine::Text3D::Alignment::Right, NUMBER_COLOUR);
    display.patternText = &label("Pattern", 0.26f, engine::Text3D::Alignment::Left, NAME_COLOUR);
}

}  // namespace

Spot& buildStageDisplay(engine::Scene& scene, engine::Node& parent, TrickHandler& handler) {
    engine::Node& root = scene.createNode("Spot", &parent);
    root.setLocalPosition(DISPLAY_POSITION);
    // Every named trick gets its text; the number text is the one without a trick.
    for (int i = 1; i < TrickHandler::TRICK_TYPE_COUNT; ++i) {
        const auto type = static_cast<TrickType>(i);
        stageText(scene, root, std::string(TrickHandler::trickTypeName(type)), type,
                  displayName(type), NAME_SIZE, NAME_COLOUR);
    }
    TrickText& number =
        stageText(scene, root, "Number", TrickType::Undefined, "", NUMBER_SIZE, NUMBER_COLOUR);

    // The spot collects the texts when it wakes, so it comes after them.
    auto& spot = root.addComponent<Spot>();
    spot.timeToLive = TIME_TO_LIVE;
    spot.number = &number;
    spot.numberText = number.node().getComponentInChildren<engine::Text3D>(true);
    spot.throwsKey = "X_THROWS";
    handler.spot = &spot;
    buildSiteswapDisplay(scene, root, handler);
    return spot;
}

}  // namespace game
