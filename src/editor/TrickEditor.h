#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "customization/CharacterOption.h"
#include "editor/EditorRecords.h"
#include "editor/ThrowConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class LineRenderer;
class Node;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class CustomThrow;
class DynamicRotation;
class Juggler;
class PopupDialog;
class JugglerObject;
class JuggleHand;
class SelectObject;
class DragHandler;

// The trick editor: the player's custom throws (roots under customContainer) and throw
// configurations (under throwConfigs) as live scene objects, the two tables that index
// them, their files in the data folder, and the lists of the editor's menu page. The
// screens drive it; every procedure also works without its widgets (headless runs and
// the practice settings' configuration list load through it).
class TrickEditor : public engine::Component, public CharacterOption::Listener {
  public:
    // Pages of the edit flow.
    static constexpr int MENU = 0;
    static constexpr int RELEASE = 1;
    static constexpr int CATCH = 2;
    static constexpr int IDLE = 3;
    static constexpr int HOLD = 4;

    static constexpr int MAX_THROWS = 30;
    static constexpr int MAX_CONFIGS = 30;
    static constexpr int MAX_MULTIPLEX = 5;
    static constexpr int FIRST_CUSTOM_ID = 3;  // 0, 1, 2 are a configuration's built-in throws
    static constexpr float PIVOT_Z = -0.334f;  // local depth of every stored pivot
    static constexpr const char* DEFAULT_TOP = "Same (default)";
    static constexpr const char* DEFAULT_CENTER = "Cross (default)";
    static constexpr const char* DEFAULT_BOTTOM = "Low (default)";
    // The configuration the scene ships with; it lasts until saved configurations lack it.
    static constexpr const char* SCENE_CONFIG = "Custom";

    // --- scene content ---
    engine::Ref<engine::Node> customTemplate;   // a root with the four rigs and empty "Throws"
    engine::Ref<engine::Node> throwTemplate;    // one member (a CustomThrow)
    engine::Ref<engine::Node> configTemplate;   // a ThrowConfig with the built-in throws' paths
    engine::Ref<engine::Node> throwConfigs;     // parent of all configurations
    engine::Ref<engine::Node> customContainer;  // parent of all custom throw roots
    engine::Ref<Juggler> juggler;
    engine::Ref<PopupDialog> popupPanel;
    engine::Ref<engine::Node> editorUI;
    engine::Ref<engine::Dropdown> throwConfig;  // the configuration list
    engine::Ref<engine::InputField> configName;
    engine::Ref<engine::Dropdown> selectedThrow;  // the custom throw list
    engine::Ref<engine::InputField> throwName;
    engine::Ref<engine::Dropdown> throwTop;  // slot lists
    engine::Ref<engine::Dropdown> throwCenter;
    engine::Ref<engine::Dropdown> throwBottom;
    engine::Ref<engine::Button> removeConfigButton;
    engine::Ref<engine::Button> removeThrowButton;
    std::vector<std::string> defaultOptions{DEFAULT_TOP, DEFAULT_CENTER, DEFAULT_BOTTOM};
    // The folder of the files; the game's data folder when empty.
    std::string dataPath;
    // Run once by load() when the data folder held no editor files at all: the scene's
    // ready-made throws and configurations, made through the procedures below.
    std::function<void(TrickEditor&)> firstStart;

    // --- state ---
    engine::Ref<ThrowConfig> selectedConfig;
    engine::Ref<engine::Node> customRoot;
    engine::Ref<engine::Node> cachedRoot;
    engine::Ref<CustomThrow> customThrow;
    std::vector<engine::Ref<CustomThrow>> customThrows;
    int currentMultiplex = 0;
    // The edited throw's rigs (its "Idle", "Hold", "Release" and "Catch").
    engine::Ref<DynamicRotation> idleRootTrf;
    engine::Ref<DynamicRotation> holdRootTrf;
    engine::Ref<DynamicRotation> releaseRootTrf;
    engine::Ref<DynamicRotation> catchRootTrf;
    bool isLoaded = false;
    // Tables: throw id -> root in the custom container's child order; position -> config.
    std::vector<std::pair<int, engine::Ref<engine::Node>>> throwDB;
    std::vector<engine::Ref<ThrowConfig>> configDB;
    std::vector<engine::Ref<ThrowConfig>> configs;  // as of the last updateConfigList
    bool configsBuilt = false;

    static TrickEditor* instance;

    void awake() override;
    void onDestroy() override;

    // --- files ---
    void load();
    void save();
    void saveThrows();
    bool saveThrow(int id, engine::Node* parent);
    void saveConfigs();
    void loadThrows();
    bool loadThrow(int id);
    void loadConfigs();
    static ThrowData_v3 createThrowData(const CustomThrow& customThrow);
    static void loadThrowData(CustomThrow& ct, const ThrowData_v3& throwData);
    // Builds (or completes, for an id already known) a custom throw; returns its root.
    engine::Node* createThrow(const PositionData_v1& posData);
    // Builds or updates the configuration of that name; returns it.
    ThrowConfig* createConfig(const ConfigData_v1& confData);
    std::string getThrowFilename(int id) const;
    std::string getConfigFilename(int id) const;
    void removeOldThrows(int id);
    void removeOldConfigs(int id);
    // The record a root would be stored as.
    PositionData_v1 createPositionData(engine::Node& root) const;

    // --- ids, names, lookups ---
    int getAvailableThrowId() const;
    std::string createName() const;        // first free "Throw n"
    std::string createConfigName() const;  // first free "New Config n"
    int countThrowInConfigs(int id) const;
    int getThrowIdFromName(const std::string& name) const;  // -1 when unknown
    std::string getNameFromId(int id) const;                // empty when unknown
    engine::Node* getCustomParent(const std::string& name) const;
    ThrowConfig* getConfig(const std::string& name) const;
    bool throwExists(const std::string& name) const;
    bool configExists(const std::string& name) const;
    static int getThrowId(const engine::Node& root);  // its first member's id, -1 if none

    // --- scene objects ---
    // A new empty root (copy of customTemplate) under the custom container.
    engine::Node* newCustomRoot(const std::string& name);
    // A new member (copy of throwTemplate) under the root's "Throws".
    CustomThrow* addMember(engine::Node& root);
    // A new configuration (copy of configTemplate) under throwConfigs.
    ThrowConfig* newConfig(const std::string& name);
    // Destroys a custom throw: its slots fall back to the built-in throws first.
    void destroyThrow(engine::Node& root);
    // The catch pivot placed from a member's catch point.
    static void updateCatchPosition(DynamicRotation& catchTrf, float endX, float endY, bool same);
    // Takes the edited root's four rigs into idleRootTrf ... catchRootTrf.
    void takeRigs(engine::Node& root);
    // The catch page's preview of the member being edited (customThrow), from the release
    // rig to the catch rig in the catching hand's pose (leftCatch: the other hand), at the
    // height slider's value: `pointCount` points on the flight the prop will really fly.
    // Switches the member to a catch point measured from its release point (useDx, dx).
    std::vector<glm::vec3> throwLinePoints(bool leftCatch, float sliderValue, int pointCount);

    // --- lists of the menu page ---
    void updateThrowList(bool keepName);
    void updateConfigList();
    void populateThrowDropDown(engine::Dropdown& dropdown, bool addDefaults, bool keepName);
    void onConfigChanged();
    void onThrowChanged(engine::Dropdown& dropdown);
    // Applies the three slot lists to the configuration.
    void exit();
    // The selected configuration back to the three built-in throws.
    void initConfig();
    ThrowConfig::Slot slotOf(const engine::Dropdown& dropdown) const;
    engine::Dropdown* slotList(ThrowConfig::Slot slot) const;

    // Custom roots in child order, skipping those being destroyed.
    std::vector<engine::Node*> customRoots() const;
    std::vector<ThrowConfig*> allConfigs() const;
    // Default culture-like text order of every list.
    static bool Compare(const std::string& a, const std::string& b);

    // --- the editor's screen: menu page, dialogs, page flow (TrickEditorWorkflow.cpp) ---
    engine::Ref<SelectObject> select;         // the page switcher: one page node per page
    engine::Ref<JugglerObject> propTemplate;  // what the character holds while editing
    int currentPage = MENU;
    // Opens the screen: on the first time it wires the controls and loads the files.
    void open();
    void close();
    bool isOpen() const;
    void addConfig();
    void removeConfig();
    void setConfigName();
    void addThrow();
    void editThrow();
    void removeThrow();
    void setThrowName();
    void onTextInputEnd(engine::InputField& input);
    void store();
    void discard();
    // One step back; true when there is nothing left for the editor to close.
    bool back();
    void nextPage();
    void previousPage();

    // --- the throw editing pages (TrickEditorPages.cpp) ---
    engine::Ref<DynamicRotation> currentDynamic;  // the rig being dragged
    engine::Ref<engine::Node> catchHandTrf;
    engine::Ref<engine::Node> leftHandTrf, rightHandTrf;
    engine::Ref<engine::Toggle> same;
    engine::Ref<engine::Toggle> dynamicHeight;
    engine::Ref<engine::Slider> heightSlider;  // the member's fixed height, slider units
    engine::Ref<engine::Button> addMultiplexButton, removeMultiplexButton;
    engine::Ref<engine::Node> multiplexSelectButtons;
    engine::Ref<engine::Text> multiplexText;
    engine::Ref<engine::Node> throwLine;
    engine::Ref<engine::LineRenderer> line;
    glm::vec3 offset{0.0f, 0.0f, PIVOT_Z};  // centre of the region pivots are dragged in
    float maxDistance = 0.5f;               // its radius, metres
    static constexpr float CAMERA_MARGIN = 1.05f;

    void onStateChanged(int state, bool enable) override;
    void updateHand(glm::vec3 diff);
    void updateCatch();
    void onSameChanged();
    void onDynamicChanged();
    void onHeightChanged();
    void addMultiplex();
    void removeMultiplex();
    void selectMultiplex(bool next);
    void onMultiplexChanged(bool force);
    float getMaxHeight() const;
    void updateThrowLine();

  private:
    void connectScreen();
    void startEdit(engine::Node& custom, int id);
    void confirm(const char* titleKey, const char* textKey, const std::vector<std::string>& args,
                 std::function<void()> onYes);
    void renameConfig(ThrowConfig& config, const std::string& name);
    void renameThrow(engine::Node& root, const std::string& name);
    void deleteThrow(engine::Node& root);
    void finishRenames();
    void checkCatchWithSame();
    void setMultiplexButtons();
    JuggleHand* hand(bool left) const;
    bool sameOn() const;
    engine::Ref<DragHandler> drag_;
    bool connected_ = false;
    bool linePending_ = false;  // the preview shows one frame after the hands are assigned
    // The player has changed the shown member on the catch page (dragged its catch point,
    // switched its catching hand, its height): only then does the preview write its catch
    // point. Showing a member, the hands are still on their way to its rig.
    bool catchEdited_ = false;
    bool showingMember_ = false;  // the widgets are being set to the member shown
    std::string folder() const;
    void rebuildThrowDB();
    void setSlotFromId(ThrowConfig& config, ThrowConfig::Slot slot, int id);
    // The slot list shows what the configuration's slot holds.
    void showSlot(engine::Dropdown& list, const ThrowConfig& config, ThrowConfig::Slot slot);
};

}  // namespace game
