/*
 * Keeps the live nodes under customContainer and throwConfigs, the tables built from them and the
 * dropdown lists that show their names in step. The creating methods copy a template node and
 * leave the tables and lists alone, so updateThrowList or updateConfigList has to run afterwards.
 * onConfigChanged turns the chosen row into selectedConfig and shows its slots in the slot lists;
 * onThrowChanged and exit carry the slot lists' rows back into that configuration. Rows are sorted
 * while nodes stay in child order, so a row is matched to its node by name and not by index.
 */
#include <algorithm>

#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/ThrowPreview.h"
#include "editor/TrickEditor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace game {
namespace {

constexpr ThrowConfig::Slot kSlots[] = {ThrowConfig::Slot::Top, ThrowConfig::Slot::Center,
                                        ThrowConfig::Slot::Bottom};

// Returns the first exact match, so of two rows with the same text the earlier one is found; -1
// when there is none.
int indexOf(const engine::Dropdown& list, const std::string& text) {
    for (std::size_t i = 0; i < list.options.size(); ++i)
        if (list.options[i].text == text) return static_cast<int>(i);
    return -1;
}

// Brings any index into range: with 4 rows, 7 becomes 3 and -1 becomes 0. An empty list is handled
// apart because std::clamp needs an upper bound that is not below the lower one. The value is set
// without notification, so refilling a list does not write into the configuration through
// onThrowChanged.
void selectIndex(engine::Dropdown& list, int index) {
    const int count = static_cast<int>(list.options.size());
    list.setValueWithoutNotify(count == 0 ? 0 : std::clamp(index, 0, count - 1));
    list.refreshShownValue();
}

std::vector<std::string> sortedNames(const std::vector<engine::Node*>& nodes) {
    std::vector<std::string> names;
    for (const engine::Node* n : nodes) names.push_back(n->name());
    // A stable sort keeps names that Compare ranks equal in child order, so their rows do not swap
    // between rebuilds.
    std::stable_sort(names.begin(), names.end(), TrickEditor::Compare);
    return names;
}

}  // namespace

// --- scene objects ---

std::vector<engine::Node*> TrickEditor::customRoots() const {
    std::vector<engine::Node*> roots;
    if (!customContainer) return roots;
    // A destroyed node can still be among the children until the frame ends; skipping it lets the
    // tables and lists be rebuilt straight after a removal.
    for (engine::Node* child : customContainer->children())
        if (!child->destroyed()) roots.push_back(child);
    return roots;
}

std::vector<ThrowConfig*> TrickEditor::allConfigs() const {
    std::vector<ThrowConfig*> out;
    if (!throwConfigs) return out;
    for (ThrowConfig* c : throwConfigs->getComponentsInChildren<ThrowConfig>(true))
        if (!c->node().destroyed()) out.push_back(c);
    return out;
}

engine::Node* TrickEditor::newCustomRoot(const std::string& name) {
    if (!customTemplate || !customContainer) {
        engine::log::error("the trick editor has no custom throw template or container");
        return nullptr;
    }
    engine::Node& root = scene().instantiate(*customTemplate, customContainer.get());
    root.setName(name);
    root.setActive(true);
    return &root;
}

// Returns null when the template or the root's "Throws" node is missing, and also when the copied
// node has no CustomThrow. The customThrows list of the edited throw is not extended here.
CustomThrow* TrickEditor::addMember(engine::Node& root) {
    engine::Node* throws = root.find("Throws");
    if (!throwTemplate || !throws) {
        engine::log::error("the trick editor has no member template, or " + root.name() +
                           " has no \"Throws\"");
        return nullptr;
    }
    engine::Node& member = scene().instantiate(*throwTemplate, throws);
    member.setName("CustomThrow");
    member.setActive(true);
    return member.getComponent<CustomThrow>();
}

ThrowConfig* TrickEditor::newConfig(const std::string& name) {
    if (!configTemplate || !throwConfigs) {
        engine::log::error("the trick editor has no configuration template or parent");
        return nullptr;
    }
    engine::Node& n = scene().instantiate(*configTemplate, throwConfigs.get());
    n.setName(name);
    n.setActive(true);
    return n.getComponent<ThrowConfig>();
}

void TrickEditor::destroyThrow(engine::Node& root) {
    // The group has to be read while the root is intact. Its first member stands for the whole
    // throw when each configuration lets go of it, and only then is the root destroyed, so no slot
    // is left pointing at it.
    const std::vector<CustomThrow*> group = CustomThrow::fetchCustomThrows(&root);
    if (!group.empty()) {
        for (ThrowConfig* c : allConfigs()) c->removeThrow(*group.front());
    }
    scene().destroy(root);
    rebuildThrowDB();
}

void TrickEditor::updateCatchPosition(DynamicRotation& catchTrf, float endX, float endY,
                                      bool same) {
    engine::Node* pivot = catchTrf.getPivot();
    if (!pivot) return;
    const glm::vec3 c = catchTrf.node().localPosition();
    const float s = same ? 1.0f : -1.0f;
    // Subtracting the rig's own position turns the catch point into an offset in the rig's frame,
    // and the other hand mirrors x first. With c.x = 0.1 and endX = 0.3 the pivot's x is 0.2 for
    // the same hand and -0.4 for the other.
    pivot->setLocalPosition({s * endX - c.x, endY - c.y, PIVOT_Z});
}

void TrickEditor::takeRigs(engine::Node& root) {
    engine::Ref<DynamicRotation>* fields[] = {&idleRootTrf, &holdRootTrf, &releaseRootTrf,
                                              &catchRootTrf};
    const char* names[] = {"Idle", "Hold", "Release", "Catch"};
    // Names and fields pair up by index, so both arrays must keep the same order. A rig that is
    // not found sets its field to null, which keeps a rig of the previously edited root from
    // lingering.
    for (int i = 0; i < 4; ++i) {
        engine::Node* n = root.find(names[i]);
        *fields[i] = n ? n->getComponent<DynamicRotation>() : nullptr;
    }
}

std::vector<glm::vec3> TrickEditor::throwLinePoints(bool leftCatch, float sliderValue,
                                                    int pointCount) {
    if (!customThrow || !releaseRootTrf || !catchRootTrf) return {};
    return ThrowPreview::compute(*customThrow, *releaseRootTrf, *catchRootTrf, leftCatch,
                                 sliderValue, pointCount, time().fixedDeltaTime())
        .points;
}

// --- lists ---

void TrickEditor::rebuildThrowDB() {
    throwDB.clear();
    for (engine::Node* root : customRoots()) throwDB.emplace_back(getThrowId(*root), root);
}

void TrickEditor::updateThrowList(bool keepName) {
    rebuildThrowDB();
    // The main list keeps its row number whatever keepName says; only the slot lists can follow a
    // name.
    if (selectedThrow) populateThrowDropDown(*selectedThrow, false, false);
    for (ThrowConfig::Slot s : kSlots)
        if (engine::Dropdown* list = slotList(s)) populateThrowDropDown(*list, true, keepName);
    const int customs = static_cast<int>(customRoots().size());
    if (removeThrowButton) removeThrowButton->setInteractable(customs > 1);
    // With no custom throws the bound is -1, which selectIndex turns into 0.
    if (selectedThrow) selectIndex(*selectedThrow, std::min(selectedThrow->value(), customs - 1));
}

void TrickEditor::updateConfigList() {
    configDB.clear();
    for (ThrowConfig* c : allConfigs()) configDB.emplace_back(c);
    configs = configDB;
    configsBuilt = true;
    // The tables are complete before this return, so they also work without the list widget. What
    // follows keeps the row number, not the name, and leaves selectedConfig alone; onConfigChanged
    // has to run for the selection to follow.
    if (!throwConfig) return;
    const int kept = throwConfig->value();
    std::vector<engine::Node*> nodes;
    for (const auto& c : configDB) nodes.push_back(&c->node());
    throwConfig->clearOptions();
    throwConfig->addOptions(sortedNames(nodes));
    if (removeConfigButton) removeConfigButton->setInteractable(throwConfig->options.size() > 1);
    selectIndex(*throwConfig, kept);
}

void TrickEditor::populateThrowDropDown(engine::Dropdown& dropdown, bool addDefaults,
                                        bool keepName) {
    const int kept = dropdown.value();
    const std::string keptText = kept >= 0 && kept < static_cast<int>(dropdown.options.size())
                                     ? dropdown.options[static_cast<std::size_t>(kept)].text
                                     : std::string();
    dropdown.clearOptions();
    if (addDefaults) dropdown.addOptions(defaultOptions);
    dropdown.addOptions(sortedNames(customRoots()));
    // If "Beta" is in row 3 and "Alpha" is added, keepName moves the selection to row 4, while
    // keeping the index would now show "Alpha". A name that has gone falls back to row 0.
    selectIndex(dropdown, keepName ? std::max(indexOf(dropdown, keptText), 0) : kept);
}

void TrickEditor::onConfigChanged() {
    ThrowConfig* chosen = nullptr;
    if (throwConfig) {
        const int i = throwConfig->value();
        // An index outside the rows leaves chosen null, which clears selectedConfig below.
        if (i >= 0 && i < static_cast<int>(throwConfig->options.size()))
            chosen = getConfig(throwConfig->options[static_cast<std::size_t>(i)].text);
    } else if (selectedConfig && !selectedConfig->node().destroyed()) {
        chosen = selectedConfig.get();
    } else {
        // Without the list: the one it would show first.
        std::vector<engine::Node*> nodes;
        for (const auto& c : configDB) nodes.push_back(&c->node());
        const std::vector<std::string> names = sortedNames(nodes);
        if (!names.empty()) chosen = getConfig(names.front());
    }
    selectedConfig = chosen;
    if (!chosen) return;
    chosen->initTransforms(false);
    for (ThrowConfig::Slot s : kSlots)
        if (engine::Dropdown* list = slotList(s)) showSlot(*list, *chosen, s);
}

void TrickEditor::showSlot(engine::Dropdown& list, const ThrowConfig& config,
                           ThrowConfig::Slot slot) {
    const auto custom = config.customParent.find(slot);
    if (custom != config.customParent.end() && custom->second) {
        const int i = indexOf(list, custom->second->name());
        // A custom throw without a row leaves the list on its present row.
        if (i >= 0) selectIndex(list, i);
        return;
    }
    selectIndex(list, config.getDropdownValue(slot, list.value()));
}

ThrowConfig::Slot TrickEditor::slotOf(const engine::Dropdown& dropdown) const {
    if (&dropdown == throwTop.get()) return ThrowConfig::Slot::Top;
    if (&dropdown == throwCenter.get()) return ThrowConfig::Slot::Center;
    if (&dropdown == throwBottom.get()) return ThrowConfig::Slot::Bottom;
    return ThrowConfig::Slot::None;
}

engine::Dropdown* TrickEditor::slotList(ThrowConfig::Slot slot) const {
    switch (slot) {
        case ThrowConfig::Slot::Top:
            return throwTop.get();
        case ThrowConfig::Slot::Center:
            return throwCenter.get();
        case ThrowConfig::Slot::Bottom:
            return throwBottom.get();
        default:
            return nullptr;
    }
}

void TrickEditor::onThrowChanged(engine::Dropdown& dropdown) {
    const ThrowConfig::Slot slot = slotOf(dropdown);
    if (slot == ThrowConfig::Slot::None || !selectedConfig) return;
    const int i = dropdown.value();
    // The three default rows come first in a slot list, so rows 0 to 2 are built-in throws and row
    // 3 is the first custom one in sorted order. This holds only while defaultOptions has exactly
    // FIRST_CUSTOM_ID entries.
    if (i < FIRST_CUSTOM_ID) {
        selectedConfig->setDefaultThrow(slot, i);
        return;
    }
    if (i >= static_cast<int>(dropdown.options.size())) return;
    const std::string& name = dropdown.options[static_cast<std::size_t>(i)].text;
    for (engine::Node* root : customRoots())
        if (root->name() == name) {
            selectedConfig->setThrow(slot, root);
            return;
        }
}

void TrickEditor::exit() {
    // Rows set through selectIndex raise no change event, so this pass brings the configuration in
    // line with what the lists show.
    for (ThrowConfig::Slot s : kSlots)
        if (engine::Dropdown* list = slotList(s)) onThrowChanged(*list);
}

void TrickEditor::initConfig() {
    if (!selectedConfig) return;
    selectedConfig->initTransforms(true);
    for (ThrowConfig::Slot s : kSlots) {
        const int builtIn = ThrowConfig::getDefaultThrow(s);
        selectedConfig->setDefaultThrow(s, builtIn);
        // The built-in throw's number is also its row, because the defaults lead each slot list.
        if (engine::Dropdown* list = slotList(s)) selectIndex(*list, builtIn);
    }
}

}  // namespace game
