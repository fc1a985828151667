/*
 * Runs the pattern menu: it lists the pattern nodes found under its own node, activates the chosen
 * one and swaps the menu for the game screen and back. Picking a row leads to startPattern(), and
 * onStopped() brings the menu back. A try takes the same node in guide mode, with update()
 * watching for its end and endTry() closing it. The dropdown's value is an index into options, so
 * the two must be filled together, which fillList() does. In a test run, each pass selects the
 * next row, which starts the next pattern.
 */
#include "game/PatternSelect.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "simulation/Juggler.h"

namespace game {

namespace {

void setShown(const engine::Ref<engine::Node>& n, bool shown) {
    if (n) n->setActive(shown);
}

}  // namespace

void PatternSelect::awake() {
    collectPatterns();
    // The listeners hold a Ref and test it on each call instead of capturing a bare this, as the
    // dropdowns may outlive this component.
    engine::Ref<PatternSelect> self(this);
    if (patternDropdown)
        patternDropdown->onValueChanged().addListener([self](int) {
            if (self) self->startPattern();
        });
    if (filterDropdown)
        filterDropdown->onValueChanged().addListener([self](int) {
            if (self) self->onFilterChanged();
        });
}

void PatternSelect::onEnable() {
    UpdateFilter();
}

// Builds patternNames and patterns side by side, so one index serves both, and nodes without a
// Pattern are left out of both. One hand's Pattern is enough for the filter, since
// PatternLibrary::build gives both hands the same itemFilter.
void PatternSelect::collectPatterns() {
    patternNames.clear();
    patternLookup.clear();
    patterns.clear();
    for (engine::Node* child : node().children()) {
        Pattern* first = child->getComponentInChildren<Pattern>(true);
        if (!first) continue;
        patternNames.push_back(child->name());
        patternLookup[child->name()] = child;
        patterns.emplace_back(first);
    }
    updateDropdownList(-1);
}

// With the prompt, row 0 is no pattern and the names start at row 1; without it, row 0 is already
// a pattern. The options are filled even when there is no dropdown, because selectedName() then
// uses the first of them.
void PatternSelect::fillList(const std::vector<std::string>& names, bool withPrompt) {
    options.clear();
    if (withPrompt) options.push_back(Localization::Translate(Language::Strings::SELECT_PATTERN));
    options.insert(options.end(), names.begin(), names.end());
    if (!patternDropdown) return;
    patternDropdown->clearOptions();
    patternDropdown->addOptions(options);
    patternDropdown->setValueWithoutNotify(0);
    patternDropdown->refreshShownValue();
}

// Here -1 lists everything, 0 the other tricks, and a higher number the patterns filed under that
// many props.
void PatternSelect::updateDropdownList(int nbrItems) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (nbrItems == -1 || patterns[i]->itemFilter == nbrItems) names.push_back(patternNames[i]);
    fillList(names, true);
}

void PatternSelect::UpdateFilter() {
    filterOptions.clear();
    filterOptions.push_back(Localization::Translate(Language::Strings::NO_FILTER));
    const std::string items = Localization::Translate(Language::Strings::X_ITEMS);
    for (int n = 3; n <= 10; ++n)
        filterOptions.push_back(Localization::format(items, {std::to_string(n)}));
    filterOptions.push_back(Localization::Translate(Language::Strings::OTHER_TRICKS));
    if (!filterDropdown) return;
    // Read before the rows are cleared and put back after. The index keeps its meaning because the
    // list has the same ten rows each time, with only their texts translated anew.
    const int keep = filterDropdown->value();
    filterDropdown->clearOptions();
    filterDropdown->addOptions(filterOptions);
    filterDropdown->setValueWithoutNotify(keep);
    filterDropdown->refreshShownValue();
}

void PatternSelect::onFilterChanged() {
    setShown(restartButton, false);
    const int v = filterDropdown ? filterDropdown->value() : 0;
    // The last row is tested first because it does not fit the sum below. Rows 1 to 8 stand for 3
    // to 10 props, hence v + 2, while row 9 would give 11.
    if (v == static_cast<int>(filterOptions.size()) - 1) {
        updateDropdownList(0);
    } else if (v == 0) {
        updateDropdownList(-1);
    } else {
        updateDropdownList(v + 2);
    }
}

void PatternSelect::init() {
    setShown(restartButton, false);
    setShown(tryButton, false);
    setShown(titleBar, false);
    setShown(backButton, true);
    setShown(gameUI, false);
    setShown(menuUI, true);
    hideButtons();
    const bool selected = patternDropdown && patternDropdown->value() > 0;
    setShown(restartButton, selected);
    updateDropdownList(-1);
    // Shown again as well as reset, because startPattern() with a list of names hides the filter.
    if (filterDropdown) {
        filterDropdown->setValueWithoutNotify(0);
        filterDropdown->refreshShownValue();
        filterDropdown->node().setActive(true);
    }
}

std::string PatternSelect::selectedName() const {
    if (!patternDropdown) return options.empty() ? std::string() : options.front();
    const int v = patternDropdown->value();
    return v >= 0 && v < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(v)]
                                                          : std::string();
}

void PatternSelect::startPattern() {
    const std::string name = selectedName();
    // The prompt is a row like the others, so choosing it arrives here too and must start nothing.
    if (name.empty() || name == Localization::Translate(Language::Strings::SELECT_PATTERN)) return;
    const auto it = patternLookup.find(name);
    if (it == patternLookup.end() || !it->second) return;
    // Switches off the chosen pattern too if it is still active, so that activating it below is a
    // real change and starts it afresh.
    for (auto& [n, object] : patternLookup)
        if (object && object->activeSelf()) object->setActive(false);
    setShown(restartButton, false);
    setShown(backButton, false);
    setShown(tryButton, false);
    setShown(gameUI, true);
    setShown(menuUI, false);
    GameManager::state = GameManager::GameState::SHOW_PATTERNS;
    // Has to come before the node is activated, so the pattern starts with the right flags. It
    // also clears guide mode left over from an earlier try of the same node.
    guide(*it->second, false);
    showTitle(name);
    it->second->setActive(true);
    if (patternDropdown && patternDropdown->isExpanded()) patternDropdown->hide();
}

// Offers just the named patterns, in the menu's own order; names the menu does not have are
// dropped. A single match starts at once, which works because the list has no prompt and row 0 is
// that pattern. With none or several, the buttons appear and the choice is left open.
void PatternSelect::startPattern(const std::vector<std::string>& names) {
    if (filterDropdown) {
        filterDropdown->setValueWithoutNotify(0);
        filterDropdown->node().setActive(false);
    }
    std::vector<std::string> chosen;
    for (const std::string& n : patternNames)
        if (Contains(names, n)) chosen.push_back(n);
    fillList(chosen, false);
    if (chosen.size() == 1) {
        startPattern();
    } else {
        setShown(restartButton, true);
        setShown(backButton, true);
    }
}

// Also ends a try: with trying_ cleared, update() stops watching the game screen.
void PatternSelect::stopPattern() {
    trying_ = false;
    tryStarted_ = false;
    setShown(titleBar, false);
    if (Juggler* j = GameManager::juggler.get()) j->quit();
    for (auto& [n, object] : patternLookup)
        if (object) object->setActive(false);
}

void PatternSelect::onStopped(bool finished) {
    hideButtons();
    setShown(titleBar, false);
    // After a demonstration seen to its end, the player may take it over.
    setShown(tryButton, finished && !test);
    setShown(restartButton, true);
    setShown(backButton, true);
    setShown(menuUI, true);
    setShown(gameUI, false);
    if (!test) return;
    const std::string name = selectedName();
    engine::log::info(std::string("Test ") + (finished ? "Passed" : "Failed") +
                      ", pattern: " + name);
    testResults.emplace_back(name, finished);
    // Only a pass moves on. Selecting the next row notifies the listener, which starts that
    // pattern. With a prompt and two patterns, row 1 leads to row 2, and after row 2 the next
    // would be 3, past the end, so the run is over.
    if (!finished || !patternDropdown) return;
    const int next = patternDropdown->value() + 1;
    if (next < static_cast<int>(options.size())) {
        patternDropdown->setValue(next);
    } else {
        test = false;
    }
}

void PatternSelect::startTest() {
    test = true;
    testResults.clear();
    // Row 1 is the first pattern, as row 0 holds the prompt in the full and the filtered lists.
    if (patternDropdown) patternDropdown->setValue(1);
}

engine::Node* PatternSelect::runningPattern() const {
    for (const auto& [n, object] : patternLookup)
        if (object && object->activeSelf()) return object.get();
    return nullptr;
}

// Low, same-hand and crossing throws have a button for each hand, while the swipes are shared by
// both. A clap has none of its own and falls through to the hand.
engine::Node* PatternSelect::getButton(Pattern::Event type, bool left) const {
    using E = Pattern::Event;
    switch (type) {
        case E::LOW:
            return (left ? leftLow : rightLow).get();
        case E::SAME_HAND:
            return (left ? leftSame : rightSame).get();
        case E::CROSS:
            return (left ? leftCross : rightCross).get();
        case E::BALANCE_RIGHT:
            return swipeLeft.get();
        case E::BALANCE_LEFT:
            return swipeRight.get();
        case E::SPIN:
            return swipeDown.get();
        case E::DOUBLE_SPIN:
            return swipeDownDouble.get();
        case E::CLAP:
            break;
    }
    return hand.get();
}

void PatternSelect::show(Pattern::Event type, bool left, float delay) {
    buttonDelay = delay;
    engine::Ref<engine::Node>& current = left ? currentLeftButton : currentRightButton;
    double& hideAt = left ? leftHideAt_ : rightHideAt_;
    // The previous hint may still be showing, so it is hidden before current is pointed at the new
    // one; afterwards nothing would remember it.
    setShown(current, false);
    current = getButton(type, left);
    setShown(current, true);
    // A spin's arrow stays until the next hint replaces it.
    hideAt = current.get() == swipeDown.get() ? -1.0 : time().time() + buttonDelay;
}

// A negative time means nothing is waiting to be hidden. Setting it back to -1 makes this act once
// per hint: one shown at 10.0 with a delay of 0.4 goes at the first update from 10.4 on, and that
// hand's input is cleared with it.
void PatternSelect::hideAfter(engine::Ref<engine::Node>& current, double& hideAt, bool left) {
    if (hideAt < 0.0 || time().time() < hideAt) return;
    hideAt = -1.0;
    if (Juggler* j = GameManager::juggler.get()) j->clearInput(left);
    setShown(current, false);
}

void PatternSelect::update() {
    hideAfter(currentLeftButton, leftHideAt_, true);
    hideAfter(currentRightButton, rightHideAt_, false);
    if (!trying_) return;
    // The tried act ends as practice runs do (a drop, the catch button): back to the menu.
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    const bool playing = ui && ui->isPlaying();
    // Remembers that play has begun. Just after tryPattern() the game may not be playing yet, and
    // without this flag that would look like the end of the act.
    if (playing) tryStarted_ = true;
    if (tryStarted_ && !playing) endTry();
}

// Sets both flags on both hands together. The nodes are reused between demonstrations and tries,
// so each start sets them anew.
void PatternSelect::guide(engine::Node& object, bool on) {
    for (Pattern* p : object.getComponentsInChildren<Pattern>(true)) {
        p->guideOnly = on;
        p->endless = on;
    }
}

void PatternSelect::showTitle(const std::string& name) {
    if (!titleText) return;
    std::string text = name;
    // The notation is added only for a name the shared library knows and has a siteswap for;
    // otherwise the title is the bare name.
    if (const PatternLibrary::Entry* e = PatternLibrary::shared().find(name);
        e && !e->siteswap.empty())
        text += "   " + Localization::Translate(std::string("SITESWAP_LABEL")) + " " + e->siteswap;
    titleText->text = text;
    setShown(titleBar, true);
}

void PatternSelect::tryPattern() {
    const std::string name = selectedName();
    const auto it = patternLookup.find(name);
    if (it == patternLookup.end() || !it->second) return;
    // Must come before the flags and the activation below: it clears trying_ and switches the node
    // off, so done later it would cancel the try it belongs to.
    stopPattern();
    // The player's own act: input on, catches counted, the zones lit by the pattern.
    GameManager::state = GameManager::GameState::PRACTICE;
    guide(*it->second, true);
    trying_ = true;
    tryStarted_ = false;
    setShown(restartButton, false);
    setShown(backButton, false);
    setShown(tryButton, false);
    setShown(gameUI, true);
    setShown(menuUI, false);
    showTitle(name);
    it->second->setActive(true);
}

// Stopping first clears trying_, so the next update() does not end the same try again. Reporting
// it as finished makes onStopped() offer the try button once more, however the player's act ended.
void PatternSelect::endTry() {
    stopPattern();
    GameManager::state = GameManager::GameState::SHOW_PATTERNS;
    if (GameUIHandler* ui = GameManager::getGameUIHandler()) ui->clearUI();
    onStopped(true);
}

void PatternSelect::hideButtons() {
    for (auto* n : {&leftSame, &leftCross, &leftLow, &rightSame, &rightCross, &rightLow, &hand})
        setShown(*n, false);
}

bool PatternSelect::Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace game
