/*
 * Swaps a drop-down for a text field and back. awake finds both widgets and wires their events; a
 * press stores its start time, and update opens the field once the press outlasts the timeout,
 * unless a release comes first. Ending the edit goes to the installed handler, or else renames the
 * chosen option and restores the list.
 */
#include "presentation/Rename.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace game {

void Rename::awake() {
    dropdown = node().getComponent<engine::Dropdown>();
    if (engine::Node* parent = node().parent()) {
        for (engine::Node* child : parent->children()) {
            if (auto* field = child->getComponentInChildren<engine::InputField>(true)) {
                inputField = field;
                break;
            }
        }
    }
    // The widgets keep these lambdas, so each tests a Ref before calling back.
    engine::Ref<Rename> self(this);
    if (dropdown) {
        dropdown->addPointerDownListener([self](const engine::PointerEventData&) {
            if (self) self->onPointerDown();
        });
        dropdown->addPointerUpListener([self](const engine::PointerEventData&) {
            if (self) self->onPointerUp();
        });
    }
    if (inputField) {
        // Drops the listeners registered earlier, so that they do not act on the same edit.
        inputField->onEndEdit().removeAllListeners();
        inputField->onEndEdit().addListener([self](const std::string&) {
            if (self) self->endEdit();
        });
    }
}

void Rename::onPointerDown() {
    down_ = true;
    startTime_ = time().realtimeSinceStartup();
}

void Rename::onPointerUp() {
    down_ = false;
}

void Rename::update() {
    if (!down_ || time().realtimeSinceStartup() - startTime_ <= static_cast<double>(timeout))
        return;
    // The list is about to be hidden, so its release may never arrive; a flag left set could open
    // the field again once the list returns.
    down_ = false;
    openField();
}

void Rename::openField() {
    if (!dropdown || !inputField) return;
    const int index = dropdown->value();
    const auto& options = dropdown->options;
    // The index can lie outside the options, as with an empty list; the field then opens blank.
    const bool valid = index >= 0 && index < static_cast<int>(options.size());
    dropdown->hide();
    dropdown->node().setActive(false);
    inputField->node().setActive(true);
    inputField->setTextWithoutNotify(valid ? options[static_cast<std::size_t>(index)].text : "");
    if (auto* events = engine::EventSystem::current()) events->setSelected(&inputField->node());
    inputField->activateInputField();
}

void Rename::endEdit() {
    if (!inputField) return;
    // With a handler installed nothing below runs, so hiding the field and bringing back the list
    // are left to it.
    if (onTextInputEnd) {
        onTextInputEnd(*inputField);
        return;
    }
    if (dropdown) {
        const int index = dropdown->value();
        auto& options = dropdown->options;
        const std::string& name = inputField->text();
        if (!name.empty() && index >= 0 && index < static_cast<int>(options.size()))
            options[static_cast<std::size_t>(index)].text = name;
        dropdown->refreshShownValue();
        dropdown->node().setActive(true);
    }
    inputField->node().setActive(false);
}

}  // namespace game
