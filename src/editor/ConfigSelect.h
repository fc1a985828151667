#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Dropdown;
class Node;
}  // namespace engine

namespace game {

class ThrowConfig;
class TrickEditor;

// The setup screen's list of throw configurations: "Default" (the prop's own), then the
// editor's configurations by name. The choice is remembered in the preferences.
class ConfigSelect : public engine::Component {
  public:
    static constexpr const char* SELECTED_CONFIG_PREF = "SelectedConfig";

    engine::Ref<engine::Dropdown> configDropdown;
    engine::Ref<engine::Node> configParent;  // where the editor's configurations live
    engine::Ref<TrickEditor> editor;         // loads its files before the list is built
    std::map<std::string, engine::Ref<ThrowConfig>> throwConfigs;
    std::vector<std::string> defaultOptions{"Default"};
    // A choice for this run only (the command line's --config N), used instead of the
    // stored one and never written back; -1 for none. A choice the player makes replaces it.
    int runChoice = -1;

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    // The chosen configuration, or none for the prop's default.
    ThrowConfig* getConfig() const;
    static bool isDefaultConfig(const ThrowConfig* config) { return config == nullptr; }
    void onValueChanged(int index);
    // Rebuilds the list from the configurations under configParent.
    void refresh();

    // The configurations' names as the list shows them after "Default": sorted, each name
    // once (a later configuration of the same name stands for it).
    static std::vector<std::string> configNames(const engine::Node* configParent);
    // The entry chosen in a list of `count` entries: the run's choice or the stored one,
    // clamped to the list.
    static int chosenEntry(int count, int runChoice);

  private:
    std::uint64_t listener_ = 0;
    bool listening_ = false;
};

}  // namespace game
