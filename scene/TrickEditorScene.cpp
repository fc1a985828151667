#include "scene/TrickEditorScene.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/ConfigSelect.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/ThrowConfig.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "scene/PropTemplates.h"
#include "simulation/MirrorTransform.h"

namespace game {
namespace {

engine::Node& child(engine::Scene& scene, engine::Node& parent, const std::string& name,
                    const glm::vec3& position = glm::vec3(0.0f)) {
    engine::Node& n = scene.createNode(name, &parent);
    n.setLocalPosition(position);
    return n;
}

// A hand rig: the rig node at the working height on the character's centre line, its
// pivot straight ahead at the editor's depth, the hand pose on it and, for the rigs a
// prop is thrown from or caught at, the grab point where the prop sits.
void handRig(engine::Scene& scene, engine::Node& root, const char* name, bool withGrab) {
    engine::Node& rig = child(scene, root, name, {0.0f, props::WORK_Y, 0.0f});
    engine::Node& pivot =
        child(scene, rig, DynamicRotation::HAND_PIVOT, {0.0f, 0.0f, TrickEditor::PIVOT_Z});
    engine::Node& hand = child(scene, pivot, DynamicRotation::HAND);
    hand.addComponent<MirrorTransform>();
    if (withGrab) child(scene, hand, DynamicRotation::GRAB).addComponent<MirrorTransform>();
    rig.addComponent<DynamicRotation>();
}

void buildTemplates(engine::Scene& scene, engine::Node& templates, TrickEditor& editor) {
    engine::Node& root = child(scene, templates, "CustomThrowRoot");
    handRig(scene, root, "Idle", false);
    handRig(scene, root, "Hold", false);
    handRig(scene, root, "Release", true);
    handRig(scene, root, "Catch", true);
    child(scene, root, "Throws");
    editor.customTemplate = &root;

    engine::Node& member = child(scene, templates, "CustomThrow");
    member.addComponent<CustomThrow>();
    editor.throwTemplate = &member;

    // A configuration's built-in throws are the ball's, found under the current
    // character's IK positions like every prop's own.
    engine::Node& config = child(scene, templates, "Config");
    auto& c = config.addComponent<ThrowConfig>();
    c.setPaths(std::string(props::POSES_ROOT) + "/Ball/");
    editor.configTemplate = &config;
}

// Pivots in the rigs' frames (x to the right hand's side, y above the working height);
// catch points sideways from the stage reference and above the character's feet.
PositionData_v1 highSame() {
    PositionData_v1 p;
    p.name = "High Same";
    p.throwX = -0.16f;
    p.idleX = -0.26f;
    p.idleY = -0.05f;
    p.holdX = -0.22f;
    p.customThrows = {{false, true, 2.6f, -0.28f, props::WORK_Y, false, 0.0f}};
    return p;
}

PositionData_v1 twoUp() {
    PositionData_v1 p;
    p.name = "Two Up";
    p.throwX = -0.14f;
    p.idleX = -0.26f;
    p.idleY = -0.05f;
    p.holdX = -0.22f;
    // One crosses to the other hand, one goes up over the throwing hand, a little lower.
    p.customThrows = {{false, false, 1.6f, 0.3f, props::WORK_Y, false, 0.0f},
                      {false, true, 1.3f, -0.3f, props::WORK_Y, false, 0.0f}};
    return p;
}

}  // namespace

TrickEditor& buildTrickEditor(engine::Scene& scene, engine::Node& parent, engine::Node& reference) {
    engine::Node& node = child(scene, parent, "TrickEditor");
    engine::Node& templates = child(scene, node, "Templates");
    templates.setActive(false);
    auto& editor = node.addComponent<TrickEditor>();
    buildTemplates(scene, templates, editor);

    editor.customContainer = &child(scene, reference, "CustomThrows");
    engine::Node& configs = child(scene, node, "Configs");
    editor.throwConfigs = &configs;
    engine::Node& custom = scene.instantiate(*editor.configTemplate, &configs);
    custom.setName(TrickEditor::SCENE_CONFIG);
    custom.setActive(true);
    editor.firstStart = makeReadyMadeTricks;
    return editor;
}

void makeReadyMadeTricks(TrickEditor& editor) {
    int ids[2] = {0, 0};
    const PositionData_v1 records[] = {highSame(), twoUp()};
    for (int i = 0; i < 2; ++i) {
        PositionData_v1 p = records[i];
        p.id = ids[i] = editor.getAvailableThrowId();
        editor.createThrow(p);
    }
    // The scene's own configuration keeps its name and mixes the high throw in.
    editor.createConfig({TrickEditor::SCENE_CONFIG, ids[0], ThrowConfig::CROSS, ThrowConfig::LOW});
    editor.createConfig({"Multiplex", ThrowConfig::SAME, ThrowConfig::CROSS, ids[1]});
    editor.updateConfigList();
    editor.saveThrows();
    editor.saveConfigs();
}

void chooseConfiguration(GameScene& gameScene, int entry) {
    GameManager* gm = gameScene.gameManager;
    ConfigSelect* select = gm ? gm->configSelect.get() : nullptr;
    if (!select) return;
    select->runChoice = entry;
    if (gameScene.editor) gameScene.editor->load();
    select->refresh();
}

std::string editorReportJson(const GameManager* gameManager) {
    using Json = nlohmann::ordered_json;
    TrickEditor* editor = gameManager ? gameManager->editor.get() : nullptr;
    if (!editor) return "null";
    editor->load();
    Json throws = Json::array();
    for (engine::Node* root : editor->customRoots()) {
        const int id = TrickEditor::getThrowId(*root);
        if (id < TrickEditor::FIRST_CUSTOM_ID) continue;  // one being made, not yet stored
        throws.push_back({{"name", root->name()},
                          {"id", id},
                          {"members", CustomThrow::fetchCustomThrows(root).size()}});
    }
    const ConfigSelect* select = gameManager->configSelect.get();
    std::vector<std::string> entries = {"Default"};
    for (const std::string& name : ConfigSelect::configNames(editor->throwConfigs.get()))
        entries.push_back(name);
    Json configs = Json::array();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const ThrowConfig* c = editor->getConfig(entries[i]);
        Json slots = Json::object();
        const char* keys[] = {"top", "center", "bottom"};
        for (int s = 0; s < 3; ++s) {
            const DefaultThrow* t = c ? c->getThrow(static_cast<ThrowConfig::Slot>(s)) : nullptr;
            slots[keys[s]] =
                t ? t->id : ThrowConfig::getDefaultThrow(static_cast<ThrowConfig::Slot>(s));
        }
        configs.push_back({{"name", entries[i]}, {"id", i}, {"slots", slots}});
    }
    const int count = static_cast<int>(entries.size());
    const int chosen = select && select->configDropdown
                           ? std::clamp(select->configDropdown->value(), 0, count - 1)
                           : ConfigSelect::chosenEntry(count, -1);
    const Json selected = {{"name", entries[static_cast<std::size_t>(chosen)]}, {"id", chosen}};
    return Json{{"throws", throws}, {"configs", configs}, {"selected", selected}}.dump();
}

}  // namespace game
