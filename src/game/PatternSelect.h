#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Pattern.h"

namespace engine {
class Dropdown;
class Node;
class Text;
}  // namespace engine

namespace game {

// The pattern menu: a list of the demonstrations (the menu's children, each holding a Pattern
// per hand), a filter by number of props, the hints that show each throw as it is made, and
// a self-test that plays every pattern in turn and logs whether it ran to its end.
class PatternSelect : public engine::Component {
  public:
    engine::Ref<engine::Dropdown> patternDropdown;
    engine::Ref<engine::Dropdown> filterDropdown;
    engine::Ref<engine::Node> restartButton, backButton, gameUI, menuUI;
    engine::Ref<engine::Node> leftSame, leftCross, leftLow, rightSame, rightCross, rightLow;
    engine::Ref<engine::Node> hand, swipeDown, swipeDownDouble, swipeLeft, swipeRight;
    // "Now you try" after a demonstration has run to its end, and the running pattern's
    // name and siteswap.
    engine::Ref<engine::Node> tryButton;
    engine::Ref<engine::Node> titleBar;
    engine::Ref<engine::Text> titleText;

    std::vector<std::string> patternNames;
    std::map<std::string, engine::Ref<engine::Node>> patternLookup;
    std::vector<engine::Ref<Pattern>> patterns;
    std::vector<std::string> options;
    engine::Ref<engine::Node> currentLeftButton, currentRightButton;
    float buttonDelay = 0.4f;
    bool test = false;
    std::vector<std::string> filterOptions;

    // Every test result so far, in order: the pattern's name and whether it passed.
    std::vector<std::pair<std::string, bool>> testResults;

    void awake() override;
    void onEnable() override;
    void update() override;

    // Reads the menu's children into the pattern list (also after building them later).
    void collectPatterns();
    void init();
    void startPattern();
    void startPattern(const std::vector<std::string>& names);
    // Hands the selected pattern to the player: the same props and height in a practice act,
    // the pattern lighting each throw's zone on its beat without throwing. It runs until the
    // act ends, and the menu comes back.
    void tryPattern();
    bool trying() const { return trying_; }
    void stopPattern();
    void onStopped(bool finished);
    void onFilterChanged();
    void startTest();
    void show(Pattern::Event type, bool left, float delay);
    engine::Node* getButton(Pattern::Event type, bool left) const;
    void hideButtons();
    void UpdateFilter();
    static bool Contains(const std::vector<std::string>& names, const std::string& name);

    // The entry chosen in the pattern list, or empty.
    std::string selectedName() const;
    // The running pattern's object, or null.
    engine::Node* runningPattern() const;

  private:
    void updateDropdownList(int nbrItems);
    void fillList(const std::vector<std::string>& names, bool withPrompt);
    void hideAfter(engine::Ref<engine::Node>& current, double& hideAt, bool left);

    void showTitle(const std::string& name);
    void endTry();
    void guide(engine::Node& object, bool on);

    double leftHideAt_ = -1.0, rightHideAt_ = -1.0;
    bool trying_ = false;
    bool tryStarted_ = false;  // the tried act has begun (its run shows as playing)
    bool listening_ = false;
};

}  // namespace game
