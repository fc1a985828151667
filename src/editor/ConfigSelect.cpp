/*
 * Fills a dropdown with the default entries and the configurations found under a parent node, and
 * turns the chosen entry back into a configuration. Enabling reloads the editor and rebuilds the
 * list together with the name map; the two must agree, because getConfig looks a configuration up
 * by the entry's text.
 */
#include "editor/ConfigSelect.h"

#include <algorithm>

#include "editor/ThrowConfig.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Dropdown.h"

namespace game {

void ConfigSelect::awake() {
    if (!configDropdown) configDropdown = node().getComponent<engine::Dropdown>();
    // The flag keeps a repeated awake from adding a second listener.
    if (configDropdown && !listening_) {
        listener_ =
            configDropdown->onValueChanged().addListener([this](int i) { onValueChanged(i); });
        listening_ = true;
    }
}

void ConfigSelect::onDestroy() {
    // The listener captures this object, so it must not outlive it.
    if (configDropdown && listening_) configDropdown->onValueChanged().removeListener(listener_);
    listening_ = false;
}

void ConfigSelect::onEnable() {
    if (editor) editor->load();
    refresh();
}

void ConfigSelect::refresh() {
    throwConfigs.clear();
    if (!configDropdown) return;
    engine::Dropdown& dropdown = *configDropdown;
    dropdown.clearOptions();
    dropdown.addOptions(defaultOptions);
    if (configParent) {
        for (ThrowConfig* c : configParent->getComponentsInChildren<ThrowConfig>(true))
            if (!c->node().destroyed()) throwConfigs[c->node().name()] = c;
        dropdown.addOptions(configNames(configParent.get()));
    }
    // A notification here would run onValueChanged, which drops runChoice and overwrites the
    // stored choice.
    dropdown.setValueWithoutNotify(
        chosenEntry(static_cast<int>(dropdown.options.size()), runChoice));
    dropdown.refreshShownValue();
}

std::vector<std::string> ConfigSelect::configNames(const engine::Node* configParent) {
    std::vector<std::string> names;
    if (!configParent) return names;
    for (ThrowConfig* c : configParent->getComponentsInChildren<ThrowConfig>(true)) {
        const std::string& name = c->node().name();
        if (!c->node().destroyed() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), TrickEditor::Compare);
    return names;
}

int ConfigSelect::chosenEntry(int count, int runChoice) {
    const int wanted = runChoice >= 0 ? runChoice : engine::Prefs::getInt(SELECTED_CONFIG_PREF, 0);
    // A stored 7 in a list of 3 gives 2; an empty list gives 0, as the inner max keeps the bounds
    // in order.
    return std::clamp(wanted, 0, std::max(count - 1, 0));
}

ThrowConfig* ConfigSelect::getConfig() const {
    if (!configDropdown) return nullptr;
    const engine::Dropdown& dropdown = *configDropdown;
    const int index = dropdown.value();
    // Entry 0 is the default, which has no configuration; a further default entry ends as null
    // when the map has no such name.
    if (index <= 0 || index >= static_cast<int>(dropdown.options.size())) return nullptr;
    const auto it = throwConfigs.find(dropdown.options[static_cast<std::size_t>(index)].text);
    return it == throwConfigs.end() ? nullptr : it->second.get();
}

void ConfigSelect::onValueChanged(int index) {
    // Left in place, it would win over the player's choice at the next refresh.
    runChoice = -1;
    engine::Prefs::setInt(SELECTED_CONFIG_PREF, index);
    engine::Prefs::flush();
}

}  // namespace game
