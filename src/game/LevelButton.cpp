/*
 * Drives one entry of the level list: it finds its widgets by path, shows a state and stars, and
 * answers a tap. awake() looks up the children and leaves the entry locked with its stars off;
 * init() gives it a place and a description key, and setState() and setStars() change what is
 * shown. A tap starts the level whose number is the node's name or, while locked, shows a notice
 * worked out from the levels done in LevelManager. A widget that is not found stays empty and is
 * skipped.
 */
#include "game/LevelButton.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "localization/Localization.h"
#include "presentation/Notice.h"

namespace game {
namespace {

// The component on the child at `path` or below it (a label may sit in its own node).
template <class T>
T* childComponent(const engine::Node& node, const char* path) {
    engine::Node* n = node.find(path);
    return n ? n->getComponentInChildren<T>(true) : nullptr;
}

}  // namespace

void LevelButton::awake() {
    button = node().getComponentInChildren<engine::Button>(true);
    if (button) {
        button->onClick().removeAllListeners();
        engine::Ref<LevelButton> self(this);
        button->onClick().addListener([self] {
            if (self) self->onButtonClick();
        });
    }
    title = childComponent<engine::Text>(node(), "LeftPanel/Title");
    descriptionText = childComponent<engine::Text>(node(), "Description");
    starParent = node().find("LeftPanel/Stars");
    lockImage = node().find("Locked");
    doneImage = node().find("Completed");
    playImage = node().find("Play");
    rectTransform = node().getComponent<engine::RectTransform>();
    if (title) title->text = node().name();
    // Has to follow the lookups above, since setState() switches the nodes they found.
    setState(State::LOCKED);
    if (hasStars) {
        for (std::size_t i = 0; i < stars.size(); ++i) {
            stars[i] = node().find("LeftPanel/Stars/" + std::to_string(i) + "/starOn");
            if (stars[i]) stars[i]->setActive(false);
        }
        starsEnabled = 0;
    }
}

// Places the entry once more from index: an init() that ran while rectTransform was still unset
// could not do so.
void LevelButton::start() {
    if (rectTransform) rectTransform->anchoredPosition = {0.0f, positionOf(index)};
}

void LevelButton::onEnable() {
    showDescription();
}

void LevelButton::showDescription() {
    if (descriptionText) descriptionText->text = Localization::Translate(descriptionKey);
}

void LevelButton::init(int levelIndex) {
    index = levelIndex;
    // Indices start at 0 and the keys at 1, so index 0 reads LEVEL_1_NAME.
    descriptionKey = "LEVEL_" + std::to_string(levelIndex + 1) + "_NAME";
    if (rectTransform) rectTransform->anchoredPosition = {0.0f, positionOf(index)};
    if (node().activeInHierarchy()) showDescription();
}

void LevelButton::setState(State s) {
    state_ = s;
    if (lockImage) lockImage->setActive(s == State::LOCKED);
    if (doneImage) doneImage->setActive(s == State::DONE);
    if (playImage) playImage->setActive(s == State::UNLOCKED);
    if (starParent) starParent->setActive(s != State::LOCKED && hasStars);
    // A locked level still takes the tap: it answers with what opens it.
    if (button) button->setInteractable(true);
}

void LevelButton::setStars(int value) {
    if (!hasStars) return;
    // Stars only rise here: with 2 lit, a value of 1 changes nothing and a value of 5 lights 3.
    // Only clearStars() takes them back, and it spares a full three.
    if (starsEnabled < value) starsEnabled = value < 0 ? 0 : (value > 3 ? 3 : value);
    for (int i = 0; i < 3; ++i)
        if (stars[static_cast<std::size_t>(i)])
            stars[static_cast<std::size_t>(i)]->setActive(i < starsEnabled);
}

void LevelButton::clearStars() {
    if (!hasStars || starsEnabled >= 3) return;
    starsEnabled = 0;
    for (auto& star : stars)
        if (star) star->setActive(false);
}

void LevelButton::onButtonClick() {
    const std::string& name = node().name();
    char* end = nullptr;
    const long number = std::strtol(name.c_str(), &end, 10);
    // The whole name must be a number: "12a" stops at the a and is refused. An empty name also
    // leaves end on the terminator, hence its own test.
    if (name.empty() || *end != '\0') {
        engine::log::error("LevelButton: the button's name '" + name + "' is no level number");
        return;
    }
    if (state_ == State::LOCKED) {
        sayWhatOpens();
        return;
    }
    if (GameManager* game = GameManager::getInstance()) game->startShow(static_cast<int>(number));
}

void LevelButton::sayWhatOpens() const {
    // The first few levels not yet done are open: this one opens once enough of the
    // unfinished ones above it are done.
    const GameManager* gm = GameManager::getInstance();
    const LevelManager* levels = gm ? gm->levelManager.get() : nullptr;
    int before = 0;
    if (levels)
        for (int i = 0; i < index; ++i)
            if (!levels->isDone(i)) ++before;
    // With 4 unfinished levels above and 3 open at a time, 4 - 3 + 1 = 2 more must be done. The
    // floor of 1 also covers a missing manager, where the sum would be negative.
    const int more = std::max(1, before - (levels ? levels->UNLOCKED_LEVELS : 3) + 1);
    Notice::say(
        Localization::format(Localization::Translate(more == 1 ? "LOCKED_ONE_MORE" : "LOCKED_MORE"),
                             {std::to_string(more)}));
}

}  // namespace game
