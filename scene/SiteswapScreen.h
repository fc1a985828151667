#pragma once

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace game {

struct GameScene;
struct PatternScreen;
class SiteswapSelect;

// The Siteswap screen, off the pattern menu: the pattern typed or picked (well-known ones,
// recent ones, a keypad of digits, letters, brackets and parentheses for a phone), its
// analysis, and Watch and Try, which run it with the pattern menu's hints.
struct SiteswapScreen {
    engine::Node* canvas = nullptr;
    SiteswapSelect* select = nullptr;
};

SiteswapScreen buildSiteswapScreen(engine::Scene& scene, const GameScene& gameScene,
                                   const PatternScreen& patterns);

// Enters the demonstration mode and opens the screen, as its button on the pattern menu does.
void openSiteswapScreen(const SiteswapScreen& screen, const PatternScreen& patterns);

}  // namespace game
