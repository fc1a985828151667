#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "../game/storage/TempFolder.h"
#include "app/InputMapper.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PracticeScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"

namespace app {
namespace {

using game::GameManager;
using Type = game::JugglerObject::Type;

constexpr double FRAME = 1.0 / 60.0;

// A person at the keyboard: cross throws from alternating hands (J for the character's
// left hand, D for its right), each press held a little and the beat kept only roughly.
struct Player {
    double beat = 0.45;
    double jitter = 0.1;  // each press lands up to this far before or after its beat
    double holdMin = 0.08, holdMax = 0.15;
    int throws = 40;
    unsigned seed = 1;
};

struct Outcome {
    int throwsMade = 0;  // presses whose hand had a prop to let go
    // The act ran through every press and ended with every prop back in the hands: no
    // prop fell.
    bool held = false;
    int catches = 0;
};

// The game as the window builds it, on a fresh data folder, driven through the window's
// own input mapping with the key events a keyboard sends.
class HandJuggling {
  public:
    HandJuggling() {
        engine::DataFolder::setPath(folder_.path());
        scene_.input().setScreenSize(1280, 720);
        mapper_.setWindowMetrics({1280, 720}, {1280, 720});
        gs_ = game::buildGameScene(scene_);
        screen_ = game::buildGameScreen(scene_, gs_);
        flow_ = game::buildGameFlow(scene_, gs_, screen_);
        frames(3);
        press("Consent/Dialog/Panel/Accept");
        press("MenuScreen/Menu/Practice");
    }
    ~HandJuggling() { GameManager::resetStatics(); }

    // Chooses the props in the practice settings; the height is what the game offers.
    void choose(Type kind, int count) {
        screen_.practice->selectKind(kind);
        screen_.practice->setNumberOfObjects(count);
        frames(2);
    }

    float height() const { return screen_.practice->heightSlider->value(); }
    void setHeight(float h) { screen_.practice->heightSlider->setValue(h); }

    Outcome play(const Player& p) {
        press("GameScreen/Practice/Play");
        frames(30);
        game::Juggler* j = GameManager::getJuggler();
        std::mt19937 rng(p.seed);
        std::uniform_real_distribution<double> jitter(-p.jitter, p.jitter);
        std::uniform_real_distribution<double> hold(p.holdMin, p.holdMax);
        Outcome out;
        double t = 0.0;
        // The hand that holds the extra prop starts.
        bool left = j->getHand(true)->getObjectCount() >= j->getHand(false)->getObjectCount();
        for (int i = 0; i < p.throws && playing(); ++i) {
            const double at = p.beat * (i + 1) + jitter(rng);
            while (t < at) t += step({});
            game::JuggleHand* hand = j->getHand(left);
            // A press on an empty hand, or on one still in its last throw, lets nothing go.
            const bool canThrow = hand->getObjectCount() > 0 && !hand->isThrowing();
            const SDL_Keycode k = left ? SDLK_j : SDLK_d;
            t += step({key(k, true)});
            const double up = t + hold(rng);
            while (t < up) t += step({});
            t += step({key(k, false)});
            if (canThrow) ++out.throwsMade;
            left = !left;
        }
        const bool throughout = playing();
        // A beat later the player ends the run (Q, the catch button's key): the hands
        // catch everything, which ends the act.
        for (double until = t + p.beat; t < until;) t += step({});
        step({key(SDLK_q, true)});
        step({key(SDLK_q, false)});
        for (int i = 0; i < 240 && playing(); ++i) step({});
        out.held = throughout && !playing() && j->isHoldingAll();
        out.catches = GameManager::catches;
        return out;
    }

  private:
    static SDL_Event key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        return e;
    }
    double step(const std::vector<SDL_Event>& events) {
        mapper_.beginFrame();
        for (const SDL_Event& e : events) mapper_.handle(e);
        scene_.frame(FRAME);
        return FRAME;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) step({});
    }
    void press(const std::string& path) {
        ASSERT_TRUE(engine::EventSystem::current()->click(path)) << path;
        frames(2);
    }
    static bool playing() {
        const game::GameUIHandler* ui = GameManager::getGameUIHandler();
        return ui && ui->isPlaying();
    }

    game::testing::TempFolder folder_;
    engine::Scene scene_;
    InputMapper mapper_{scene_.input()};
    game::GameScene gs_;
    game::GameScreen screen_;
    game::GameFlow flow_;
};

struct Case {
    const char* name;
    Type kind;
    int count;
};

constexpr Case CASES[] = {
    {"3 balls", Type::BALL, 3},
    {"5 balls", Type::BALL, 5},
    {"3 rings", Type::RING, 3},
    {"3 clubs", Type::CLUB, 3},
};

// The height the practice settings offer for each prop and count keeps a cascade going
// for 40 throws at a person's beat of about 0.45 s: alternating cross throws, each key
// held 80 to 150 ms, every press up to 0.1 s off the beat.
TEST(HandJuggling, TheOfferedHeightHoldsACascadeAtAPersonsBeat) {
    for (const Case& c : CASES) {
        for (unsigned seed : {1u, 2u, 3u}) {
            HandJuggling game;
            game.choose(c.kind, c.count);
            Player p;
            p.seed = seed;
            const Outcome o = game.play(p);
            EXPECT_TRUE(o.held) << c.name << ", seed " << seed << ", height " << game.height()
                                << ": a prop fell after " << o.throwsMade << " throws";
            EXPECT_EQ(o.throwsMade, p.throws) << c.name << ", seed " << seed;
        }
    }
}

// Not part of the run: the table of beats that hold, for tuning. JS_HEIGHTS="1.0,1.2" tries
// those heights instead of the offered one, JS_CASE="rings" only the cases so named,
// JS_JITTER="0" another jitter.
// --gtest_also_run_disabled_tests --gtest_filter='*BeatTable*'
TEST(HandJuggling, DISABLED_BeatTable) {
    std::vector<float> heights{-1.0f};
    if (const char* env = std::getenv("JS_HEIGHTS")) {
        heights.clear();
        for (std::string s = env; !s.empty();) {
            const std::size_t comma = s.find(',');
            heights.push_back(std::stof(s.substr(0, comma)));
            s = comma == std::string::npos ? "" : s.substr(comma + 1);
        }
    }
    const char* only = std::getenv("JS_CASE");
    const char* jitter = std::getenv("JS_JITTER");
    for (const Case& c : CASES)
        for (float h : heights) {
            if (only && std::string(c.name).find(only) == std::string::npos) continue;
            std::string line = c.name;
            for (double beat : {0.30, 0.35, 0.40, 0.45, 0.50, 0.55, 0.60, 0.70}) {
                int held = 0;
                float used = h;
                for (unsigned seed : {1u, 2u, 3u}) {
                    HandJuggling game;
                    game.choose(c.kind, c.count);
                    if (h >= 0.0f) game.setHeight(h);
                    used = game.height();
                    Player p;
                    p.beat = beat;
                    p.seed = seed;
                    if (jitter) p.jitter = std::stod(jitter);
                    const Outcome o = game.play(p);
                    if (o.held && o.throwsMade == p.throws) ++held;
                }
                char cell[48];
                std::snprintf(cell, sizeof cell, " | %.2f s: %d/3", beat, held);
                if (beat == 0.30) line += " at " + std::to_string(used);
                line += cell;
            }
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
}

}  // namespace
}  // namespace app
