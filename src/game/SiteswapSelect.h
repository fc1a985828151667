#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class BackAction;
class PatternSelect;

// The Siteswap screen's logic: the pattern typed (keys, the keypad, a well-known pattern or
// a recent one), its analysis, and the two ways to see it juggled: Watch (the character
// juggles it with the demonstrations' hints) and Try (the player juggles, the hints show
// each throw on its beat). The last patterns watched or tried are kept in the preferences.
class SiteswapSelect : public engine::Component {
  public:
    static constexpr int RECENT = 5;
    static constexpr const char* RECENT_KEY = "SiteswapRecent";
    static constexpr std::size_t LONGEST = 40;  // characters a pattern may have
    // Seconds (of the pattern's time) a throw may be from its hint and count as in time.
    static constexpr float IN_TIME = 0.2f;

    engine::Ref<engine::Text> field;     // the pattern as typed
    engine::Ref<engine::Text> analysis;  // what it is, or what is wrong with it
    engine::Ref<engine::Node> panel;     // hidden while a pattern runs
    engine::Ref<engine::Node> runningBar;
    engine::Ref<engine::Text> runningText;
    std::vector<engine::Ref<engine::Node>> recentButtons;
    engine::Ref<PatternSelect> patternSelect;  // its hints; the running pattern lives under it
    engine::Ref<engine::Node> patternCanvas;   // the hints' canvas
    engine::Ref<engine::Node> propTemplates;
    engine::Ref<engine::Node> menuBack;  // the pattern menu, where Back leads

    void update() override;

    void open();
    void close();
    void type(const std::string& keys);
    void erase();
    void clearText();
    void choose(const std::string& pattern);
    void watch();
    void tryIt();
    void stop();

    const std::string& typed() const { return typed_; }
    // While trying: the player's throws so far, and those made within IN_TIME of a hint.
    int throwsTried() const { return tried_; }
    int throwsInTime() const { return inTime_; }
    bool running() const { return static_cast<bool>(running_); }
    std::vector<std::string> recent() const;
    // One line: "3 props · period 3 · ground state · 423", or the pattern's error.
    static std::string describe(const std::string& pattern);

  private:
    void shut();
    void start(bool guide);
    void remember();
    void refresh();
    void judgeThrows();

    std::string typed_;
    engine::Ref<engine::Node> running_;
    engine::Ref<BackAction> backAction_;  // where open() pushed the way back
    std::size_t backDepth_ = 0;
    bool guide_ = false;
    std::string runningLabel_;
    int tried_ = 0, inTime_ = 0;
    int held_[2] = {0, 0};  // props in each hand (right, left) a frame ago
};

}  // namespace game
