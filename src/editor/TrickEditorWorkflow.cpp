// The trick editor's screen: the menu page with its lists, the confirmation dialogs, and
// the flow through the throw editing pages.
#include <algorithm>

#include "customization/SelectObject.h"
#include "editor/CustomThrow.h"
#include "editor/DynamicRotation.h"
#include "editor/TrickEditor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "input/DragHandler.h"
#include "localization/Localization.h"
#include "presentation/PopupDialog.h"
#include "presentation/Rename.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// An index outside the options gives an empty string instead of a read past the end, so callers
// must cope with an empty name.
std::string chosenText(const engine::Dropdown* list) {
    if (!list) return {};
    const int i = list->value();
    if (i < 0 || i >= static_cast<int>(list->options.size())) return {};
    return list->options[static_cast<std::size_t>(i)].text;
}

// Picks the first option with this exact text. Without a match the selection stays as it was. The
// value is set without notifying, so the list's listeners do not run, and callers refresh the
// dependent state themselves.
void choose(engine::Dropdown* list, const std::string& text) {
    if (!list) return;
    for (std::size_t i = 0; i < list->options.size(); ++i)
        if (list->options[i].text == text) {
            list->setValueWithoutNotify(static_cast<int>(i));
            list->refreshShownValue();
            return;
        }
}

// Null when the root, the node on the path or the component is missing, so one test covers all
// three cases.
template <class T>
T* at(engine::Node* root, const char* path) {
    engine::Node* n = root ? root->find(path) : nullptr;
    return n ? n->getComponent<T>() : nullptr;
}

// A name a player can tell apart in the lists: not empty, not only spaces.
bool usableName(const std::string& name) {
    // The name is only tested, not trimmed: " a" passes and keeps its leading space.
    return name.find_first_not_of(" \t") != std::string::npos;
}

}  // namespace

// --- opening and closing ---

void TrickEditor::open() {
    // Wiring happens on the first opening only. It also finds drag_, so it has to come before the
    // drag collider is switched on below.
    if (!connected_) connectScreen();
    load();
    if (editorUI) editorUI->setActive(true);
    if (drag_ && drag_->coll) drag_->coll->node().setActive(true);
    if (popupPanel) popupPanel->node().setActive(false);
    // The juggler must be fetched before the hands, because hand() returns null without one.
    juggler = GameManager::getJuggler();
    JuggleHand* left = hand(true);
    JuggleHand* right = hand(false);
    leftHandTrf = left ? &left->node() : nullptr;
    rightHandTrf = right ? &right->node() : nullptr;
    if (select) select->setValue(MENU);
    onConfigChanged();
}

void TrickEditor::close() {
    // An edit left open is dropped, as leaving its pages backwards would.
    if (currentPage != MENU) discard();
    exit();
    if (editorUI) editorUI->setActive(false);
    if (drag_ && drag_->coll) drag_->coll->node().setActive(false);
    if (popupPanel) popupPanel->node().setActive(false);
}

// Follows the visibility of editorUI, so it also reads false while confirm() keeps the controls
// hidden.
bool TrickEditor::isOpen() const {
    return editorUI && editorUI->activeSelf();
}

void TrickEditor::connectScreen() {
    connected_ = true;
    if (select) select->addListener(*this);
    // The callbacks hold this reference and test it before each use, so they do nothing once it
    // reads as null.
    engine::Ref<TrickEditor> self(this);
    if (editorUI) {
        if (auto* drag = editorUI->getComponentInChildren<DragHandler>(true)) {
            drag_ = drag;
            drag->onDrag = [self](glm::vec3 diff) {
                if (self) self->updateHand(diff);
            };
            drag->onDragComplete = [self] {
                if (self) self->updateCatch();
            };
        }
        for (Rename* r : editorUI->getComponentsInChildren<Rename>(true))
            r->onTextInputEnd = [self](engine::InputField& f) {
                if (self) self->onTextInputEnd(f);
            };
    }
    engine::Node* ui = editorUI.get();
    // Each button is replaced only when its path is found; otherwise the field keeps the value it
    // already had.
    if (auto* b = at<engine::Button>(ui, "Slot/ConfigSelect/Remove")) removeConfigButton = b;
    if (auto* b = at<engine::Button>(ui, "Slot/ThrowSelect/Remove")) removeThrowButton = b;
    if (auto* b = at<engine::Button>(ui, "End/Multiplexes/Add")) addMultiplexButton = b;
    if (auto* b = at<engine::Button>(ui, "End/Multiplexes/Remove")) removeMultiplexButton = b;
    for (engine::Dropdown* list : {throwTop.get(), throwCenter.get(), throwBottom.get()}) {
        if (!list) continue;
        // Existing listeners are cleared first, so one change of the list leads to one call of the
        // handler.
        list->onValueChanged().removeAllListeners();
        // The three lists share one handler. Each closure carries its own list, which tells
        // onThrowChanged() which one was changed.
        engine::Ref<engine::Dropdown> l(list);
        list->onValueChanged().addListener([self, l](int) {
            if (self && l) self->onThrowChanged(*l);
        });
    }
    if (throwConfig) {
        throwConfig->onValueChanged().removeAllListeners();
        throwConfig->onValueChanged().addListener([self](int) {
            if (self) self->onConfigChanged();
        });
    }
}

// --- dialogs ---

void TrickEditor::confirm(const char* titleKey, const char* textKey,
                          const std::vector<std::string>& args, std::function<void()> onYes) {
    // Without a dialog the step runs at once, unasked. With one, the answer arrives through the
    // callback, so callers capture references and test them again inside onYes.
    if (!popupPanel) {
        onYes();
        return;
    }
    const std::string text = Localization::format(Localization::Translate(textKey), args) + "\n" +
                             Localization::Translate("SURE");
    // The controls hide while the question is open; only a yes carries the step out.
    if (editorUI) editorUI->setActive(false);
    engine::Ref<TrickEditor> self(this);
    popupPanel->show(Localization::Translate(titleKey), text,
                     [self, onYes = std::move(onYes)](bool yes) {
                         if (!self) return;
                         // The controls come back on either answer, and before onYes runs, so a
                         // step that updates the lists works on a screen that is active again.
                         if (self->editorUI) self->editorUI->setActive(true);
                         if (yes) onYes();
                     });
}

// --- configurations ---

void TrickEditor::addConfig() {
    if (static_cast<int>(allConfigs().size()) >= MAX_CONFIGS) return;
    ThrowConfig* config = newConfig(createConfigName());
    if (!config) return;
    selectedConfig = config;
    // The list has to be rebuilt before choose() can find the new name in it. As choose() stays
    // silent, initConfig() is called directly afterwards.
    updateConfigList();
    choose(throwConfig.get(), config->node().name());
    initConfig();
    exit();
}

void TrickEditor::removeConfig() {
    // The last configuration cannot be removed, so another one remains to be selected afterwards.
    if (!selectedConfig || allConfigs().size() <= 1) return;
    engine::Ref<TrickEditor> self(this);
    engine::Ref<ThrowConfig> doomed = selectedConfig;
    confirm("DELETE_CONFIG_TITLE", "DELETE_CONFIG_DESC", {quoted(selectedConfig->node().name())},
            [self, doomed] {
                if (!self || !doomed) return;
                if (self->configName && self->configName->node().activeSelf())
                    self->setConfigName();
                doomed->node().setActive(false);
                self->scene().destroy(doomed->node());
                // The pointer to the destroyed configuration is dropped before the list is rebuilt
                // and onConfigChanged() runs.
                self->selectedConfig = nullptr;
                self->updateConfigList();
                self->onConfigChanged();
            });
}

// Ends a rename with one of three results. An unchanged or blank name leaves everything as it was,
// a free name is applied at once, and a name held by another configuration is applied only after a
// yes, which destroys that other one. The text field gives way to the list in each case, even when
// the name is refused.
void TrickEditor::setConfigName() {
    if (!configName) return;
    configName->node().setActive(false);
    if (throwConfig) throwConfig->node().setActive(true);
    const std::string name = configName->text();
    engine::Ref<ThrowConfig> target = selectedConfig;
    if (!target || name == target->node().name() || !usableName(name)) return;
    ThrowConfig* other = getConfig(name);
    // A lookup that lands on the target itself counts as free, so a configuration is never asked
    // to overwrite itself.
    if (!other || other == target.get()) {
        renameConfig(*target, name);
        return;
    }
    engine::Ref<TrickEditor> self(this);
    engine::Ref<ThrowConfig> taken(other);
    confirm("OVERWRITE_CONFIG_TITLE", "OVERWRITE_CONFIG_DESC", {quoted(name)},
            [self, target, taken, name] {
                if (!self || !target) return;
                if (taken) {
                    taken->node().setActive(false);
                    self->scene().destroy(taken->node());
                }
                self->updateConfigList();
                self->renameConfig(*target, name);
            });
}

void TrickEditor::renameConfig(ThrowConfig& config, const std::string& name) {
    config.node().setName(name);
    // The renamed configuration becomes the selected one, and the list is rebuilt so that choose()
    // finds the new name. The final onConfigChanged() is needed because choose() does not notify.
    selectedConfig = &config;
    updateConfigList();
    choose(throwConfig.get(), name);
    onConfigChanged();
}

// --- custom throws ---

void TrickEditor::addThrow() {
    if (static_cast<int>(customRoots().size()) >= MAX_THROWS) return;
    engine::Node* root = newCustomRoot(createName());
    if (!root) return;
    addMember(*root);
    // No source is remembered for a new throw, so store() has nothing to replace. The id of -1
    // passed next tells store() to assign a fresh one.
    cachedRoot = nullptr;
    startEdit(*root, -1);
}

void TrickEditor::editThrow() {
    engine::Node* source = getCustomParent(chosenText(selectedThrow.get()));
    if (!source || !customContainer) return;
    // Marks this as the edit of an existing throw: store() swaps the source for the copy, while
    // discard() destroys the copy and merely forgets the source.
    cachedRoot = source;
    // The copy is edited; the source stays as it is until the copy is stored.
    engine::Node& copy = scene().instantiate(*source, customContainer.get());
    copy.setName(source->name());
    copy.setActive(true);
    // The copy carries the source's id, so store() does not take it for a new throw and the id
    // survives the edit.
    startEdit(copy, getThrowId(*source));
}

void TrickEditor::removeThrow() {
    engine::Node* root = getCustomParent(chosenText(selectedThrow.get()));
    // As with configurations, the last custom throw cannot be removed.
    if (!root || customRoots().size() <= 1) return;
    engine::Ref<TrickEditor> self(this);
    engine::Ref<engine::Node> doomed(root);
    // Counted before the question is asked, since the number only fills the dialog's text.
    const int uses = countThrowInConfigs(getThrowId(*root));
    confirm("DELETE_THROW_TITLE", "DELETE_THROW_DESC", {quoted(root->name()), std::to_string(uses)},
            [self, doomed] {
                if (!self || !doomed) return;
                if (self->throwName && self->throwName->node().activeSelf()) self->setThrowName();
                self->deleteThrow(*doomed);
            });
}

void TrickEditor::deleteThrow(engine::Node& root) {
    // Every slot that held it takes its built-in throw back first.
    destroyThrow(root);
    // Slots may have changed with the removal, so the configuration is read again before the throw
    // list is rebuilt. Saving comes last, when the throw is already gone.
    onConfigChanged();
    updateThrowList(false);
    saveThrows();
}

void TrickEditor::setThrowName() {
    if (!throwName) return;
    throwName->node().setActive(false);
    if (selectedThrow) selectedThrow->node().setActive(true);
    const std::string name = throwName->text();
    // The throw to rename is found through the list's selection, so the list must still show the
    // old name at this point.
    engine::Node* root = getCustomParent(chosenText(selectedThrow.get()));
    if (!root || name == root->name() || !usableName(name)) return;
    engine::Node* other = getCustomParent(name);
    if (!other || other == root) {
        renameThrow(*root, name);
        return;
    }
    engine::Ref<TrickEditor> self(this);
    engine::Ref<engine::Node> target(root), taken(other);
    const int uses = countThrowInConfigs(getThrowId(*other));
    confirm("OVERWRITE_THROW_TITLE", "OVERWRITE_THROW_DESC", {quoted(name), std::to_string(uses)},
            [self, target, taken, name] {
                if (!self || !target) return;
                if (taken) {
                    // The configurations that held the other throw take this one instead.
                    const int takenId = getThrowId(*taken);
                    // This must happen before deleteThrow(), which would otherwise put built-in
                    // throws into these slots and leave nothing to redirect.
                    for (ThrowConfig* c : self->allConfigs())
                        c->replaceThrow(takenId, target.get());
                    self->deleteThrow(*taken);
                }
                self->renameThrow(*target, name);
            });
}

void TrickEditor::renameThrow(engine::Node& root, const std::string& name) {
    root.setName(name);
    updateThrowList(false);
    saveThrows();
    choose(selectedThrow.get(), name);
    // The slot lists show the configuration's throws by name: read them afresh.
    onConfigChanged();
}

// Every rename field on the screen reports here. The two known fields are told apart by address,
// and input from any other field is ignored.
void TrickEditor::onTextInputEnd(engine::InputField& input) {
    if (&input == throwName.get()) {
        setThrowName();
    } else if (&input == configName.get()) {
        setConfigName();
    }
}

// An active text field means an unfinished rename. Its text is applied as typed, under the same
// checks as a normal end of input.
void TrickEditor::finishRenames() {
    if (configName && configName->node().activeSelf()) setConfigName();
    if (throwName && throwName->node().activeSelf()) setThrowName();
}

// --- editing a throw ---

void TrickEditor::startEdit(engine::Node& custom, int id) {
    if (juggler) {
        if (propTemplate) juggler->setJugglerObject(propTemplate.get());
        // The character's retry gesture would hold its arms away from the rigs they must
        // follow; it stands ready to juggle instead.
        juggler->enableRetry(false);
    }
    if (throwLine) throwLine->setActive(false);
    // Puts the container at the origin of the reference transform, so the positions inside it are
    // measured from there.
    if (customContainer && GameManager::referenceTransform) {
        customContainer->setParent(GameManager::referenceTransform.get(), false);
        customContainer->setLocalPosition(glm::vec3(0.0f));
    }
    currentMultiplex = 0;
    customRoot = &custom;
    customThrows.clear();
    for (CustomThrow* m : CustomThrow::fetchCustomThrows(&custom)) customThrows.emplace_back(m);
    setMultiplexButtons();
    customThrow = customThrows.empty() ? nullptr : customThrows.front().get();
    // Only the first member receives the id here. For a new throw, store() later gives one id to
    // the whole group.
    if (customThrow) customThrow->id = id;
    if (juggler) juggler->enableJuggling(true);
    takeRigs(custom);
    catchHandTrf =
        catchRootTrf && catchRootTrf->getHand() ? &catchRootTrf->getHand()->node() : nullptr;
    currentDynamic = releaseRootTrf;
    // The right hand follows the release rig during the edit. The target is set before the state
    // changes, and both store() and discard() return the hand to HOLDING.
    if (JuggleHand* right = hand(false); right && releaseRootTrf) {
        right->followTransform = releaseRootTrf->getHand();
        right->setState(JuggleHand::State::FOLLOW);
    }
    if (selectedConfig) selectedConfig->initTransforms(false);
    nextPage();
}

// Keeps the edited throw: it takes the place of its source if there is one, gets an id if it is
// new, and is then listed, selected and saved before the menu returns.
void TrickEditor::store() {
    if (!customRoot) return;
    const bool isNew = customThrow && customThrow->id == -1;
    if (cachedRoot) {
        // The slots are moved to the copy before the source is destroyed, so no configuration is
        // left holding a dead throw. If two configurations use the source, both are redirected by
        // its id.
        const int sourceId = getThrowId(*cachedRoot);
        for (ThrowConfig* c : allConfigs()) c->replaceThrow(sourceId, customRoot.get());
        customRoot->setName(cachedRoot->name());
        cachedRoot->setActive(false);
        scene().destroy(*cachedRoot);
        cachedRoot = nullptr;
    }
    std::vector<CustomThrow*> group = CustomThrow::fetchCustomThrows(customRoot.get());
    if (isNew) {
        // Fetched once and shared, so all members of a multiplex carry the same id.
        const int id = getAvailableThrowId();
        for (CustomThrow* m : group) m->id = id;
    }
    if (!group.empty()) group.front()->initPosition();
    if (juggler) juggler->stopJuggling();
    if (JuggleHand* right = hand(false)) right->setState(JuggleHand::State::HOLDING);
    const std::string name = customRoot->name();
    updateThrowList(true);
    choose(selectedThrow.get(), name);
    saveThrows();
    // Only the pointer is cleared, because the throw now lives on in the list. A later discard()
    // therefore cannot destroy it.
    customRoot = nullptr;
    if (select) select->setValue(MENU);
    onConfigChanged();
}

// Destroys the working root, which is either a new throw or the copy made by editThrow(). The
// source and the slots that use it were not touched, so nothing has to be restored.
void TrickEditor::discard() {
    if (customRoot) {
        customRoot->setActive(false);
        scene().destroy(*customRoot);
    }
    customRoot = nullptr;
    cachedRoot = nullptr;
    if (juggler) juggler->stopJuggling();
    if (JuggleHand* right = hand(false)) right->setState(JuggleHand::State::HOLDING);
    if (select) select->setValue(MENU);
}

// Undoes one step, the innermost first: an open dialog, then an editing page, then a rename field.
// True means that nothing was left to undo here. The comparisons rely on RELEASE being the lowest
// of the editing pages.
bool TrickEditor::back() {
    if (popupPanel && popupPanel->isShowing()) {
        // Counts as a no, which also brings back the controls that confirm() had hidden.
        popupPanel->onResult(false);
        return false;
    }
    if (currentPage == RELEASE) {
        discard();
        return false;
    }
    if (currentPage > RELEASE) {
        previousPage();
        return false;
    }
    if ((configName && configName->node().activeSelf()) ||
        (throwName && throwName->node().activeSelf())) {
        finishRenames();
        return false;
    }
    return true;
}

void TrickEditor::nextPage() {
    // The switcher would wrap round to the menu page with the throw still open.
    if (select && currentPage != HOLD) select->next();
}

// back() comes here only from pages after RELEASE; leaving RELEASE itself goes through discard(),
// which cleans up the edit.
void TrickEditor::previousPage() {
    if (select) select->previous();
}

// Null until a juggler has been fetched, so callers test the result.
JuggleHand* TrickEditor::hand(bool left) const {
    return juggler ? juggler->getHand(left) : nullptr;
}

// A missing toggle counts as off.
bool TrickEditor::sameOn() const {
    return same && same->isOn();
}

}  // namespace game
