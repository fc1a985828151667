#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

class GameManager;
class PopupDialog;
class PrivacyHandler;

// The main menu over the practice stage, where the character waits: the title, the big
// buttons (levels, practice, patterns, the trick editor, customise) and the tiles of the rest
// (leaderboards, achievements, settings, share, rate, quit). Buttons whose screen the scene lacks
// stay hidden until `enable` gives them their action.
struct MainMenu {
    engine::Node* menu = nullptr;  // "MenuScreen/Menu"
    PopupDialog* consent = nullptr;
    PrivacyHandler* privacy = nullptr;

    // Shows the button `name` ("Patterns", "Editor", "Customise", ...) and makes it run
    // `action`; the big buttons on offer close ranks.
    void enable(const std::string& name, std::function<void()> action) const;
    engine::Node* button(const std::string& name) const;
    // The menu the game manager shows.
    static MainMenu find(const GameManager& gm);

  private:
    bool offered(const engine::Node& n) const;
    void placeOffered() const;
};

struct PatternScreen;

// Builds the menu and its consent popup.
MainMenu buildMainMenu(engine::Scene& scene, GameManager& gm);

// The menu's ways into the pattern demonstrations and the customisation screen.
void connectPatterns(const MainMenu& menu, const PatternScreen& patterns);
void connectCustomise(const MainMenu& menu, GameManager& gm);

}  // namespace game
