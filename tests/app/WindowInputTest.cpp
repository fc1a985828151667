#include <exception>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "../game/storage/TempFolder.h"
#include "app/BotSession.h"
#include "app/CommandLine.h"
#include "app/InputMapper.h"
#include "app/PlatformShell.h"
#include "app/Window.h"
#include "app/WindowRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "simulation/DefaultThrow.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace {

using game::JuggleHand;
using State = JuggleHand::State;

// The window's own event handling, fed with SDL events as the player's mouse and
// keyboard would send them. Skipped where there is no display (run under xvfb-run).
class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!app::Window::displayAvailable()) GTEST_SKIP() << "no display";
        app::Window::Settings s;
        s.hidden = true;
        s.vsync = false;
        try {
            window = std::make_unique<app::Window>(s);
        } catch (const std::exception& e) {
            GTEST_SKIP() << e.what();
        }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        bot.reset();
        scene.reset();
        if (folder) engine::DataFolder::setPath(previousPath);
    }

    // The window's scene with `props` balls: the menu's Practice button, then Start.
    void startRun(int props, bool touchScreen = false) {
        scene = std::make_unique<engine::Scene>();
        // The capabilities are set before the scene's content is built, so the game finds the
        // right kind of input from its first frame.
        scene->input().setCapabilities(touchScreen, false, false);
        input = std::make_unique<app::InputMapper>(scene->input());
        // The mapper needs both sizes because SDL reports the mouse in window units while the
        // scene works in drawable pixels.
        input->setWindowMetrics(window->size(), window->drawableSize());
        app::Options options;
        options.props = props;
        options.propsChosen = true;
        bot = app::buildWindowScene(*scene, options);
        frames(2);
        // A first start asks for the privacy consent before the menu's buttons show.
        click(center("Consent/Dialog/Panel/Accept"));
        frames(2);
        click(center("MenuScreen/Menu/Practice"));
        frames(2);
        click(center("GameScreen/Practice/Play"));
        frames(30);
        // Fetched only now, after the run has started; startRun replaces the scene on each call,
        // so a juggler or hand pointer from an earlier run must not be kept.
        juggler = game::GameManager::getJuggler();
        ASSERT_NE(juggler, nullptr);
        ASSERT_TRUE(game::GameManager::getGameUIHandler()->isPlaying());
    }

    // The window's scene on a data folder of its own: a first start, at its consent.
    void openFresh() {
        folder = std::make_unique<game::testing::TempFolder>();
        previousPath = engine::DataFolder::path();
        engine::DataFolder::setPath(folder->path());
        scene = std::make_unique<engine::Scene>();
        input = std::make_unique<app::InputMapper>(scene->input());
        input->setWindowMetrics(window->size(), window->drawableSize());
        bot = app::buildWindowScene(*scene, app::Options{});
        frames(2);
    }
    bool shown(const std::string& path) const {
        const engine::Node* n = scene->find(path);
        return n && n->activeInHierarchy();
    }

    // Each turn pumps first and steps second, so events pushed before frames(1) are handled within
    // that very frame. Sixty turns make one second of scene time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app::pumpEvents(*window, *input);
            scene->frame(1.0 / 60.0);
        }
    }

    // Looks the control up by its node path in the current event system, so the tests hold no
    // layout coordinates for the controls.
    glm::vec2 center(const std::string& path) const {
        return engine::EventSystem::current()->centerOf(path);
    }

    // Screen pixels (origin bottom-left) to window units (origin top-left).
    glm::ivec2 toWindow(glm::vec2 p) const {
        // The y axis is flipped in pixels first and scaled afterwards. With a 640x360 window and a
        // 1280x720 drawable, (320, 180) becomes (320, 540) and then (160, 270).
        const glm::vec2 scale = glm::vec2(window->size()) / glm::vec2(window->drawableSize());
        return glm::ivec2(
            glm::round(glm::vec2(p.x, static_cast<float>(window->drawableSize().y) - p.y) * scale));
    }

    // SDL copies the event into its queue, so passing a local is fine. The call returns 1 on
    // success, 0 when a filter drops the event and a negative number on error, hence the exact
    // comparison.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    void mouseButton(bool down, glm::vec2 p) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->handle());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        const glm::ivec2 w = toWindow(p);
        e.button.x = w.x;
        e.button.y = w.y;
        push(e);
    }

    void mouseMove(glm::vec2 p) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window->handle());
        // The motion says that the left button is held, as SDL reports it during a drag.
        e.motion.state = SDL_BUTTON_LMASK;
        const glm::ivec2 w = toWindow(p);
        e.motion.x = w.x;
        e.motion.y = w.y;
        push(e);
    }

    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window->handle());
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        push(e);
    }

    // Press and release land in separate frames, so the scene sees the button held for one frame.
    // The test of quick taps queues both by hand instead.
    void click(glm::vec2 p) {
        mouseButton(true, p);
        frames(1);
        mouseButton(false, p);
        frames(1);
    }

    void tapKey(SDL_Keycode k) {
        key(k, true);
        frames(1);
        key(k, false);
        frames(1);
    }

    // SDL gives finger positions as fractions of the window from its top left, so toWindow is not
    // used. In a drawable 720 pixels high, a y of 180 becomes 1 - 0.25 = 0.75.
    void finger(bool down, glm::vec2 p) {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = p.x / static_cast<float>(window->drawableSize().x);
        e.tfinger.y = 1.0f - p.y / static_cast<float>(window->drawableSize().y);
        e.tfinger.pressure = 1.0f;
        push(e);
    }

    // The hand holding the only prop, with its cross key and its cross zone.
    struct Holder {
        JuggleHand* hand;
        SDL_Keycode crossKey;
        std::string crossZone;
    };
    // Only meaningful with one prop that is still held: if the left hand is empty, the right one
    // is taken to be the holder without a check.
    Holder holder() const {
        const bool left = !juggler->getHand(true)->isEmpty();
        return {juggler->getHand(left), left ? SDLK_j : SDLK_d,
                std::string("GameScreen/GameUI/Buttons/") + (left ? "LeftHand" : "RightHand") +
                    "/Cross"};
    }

    // Waits until a prop is in the air.
    void untilInAir() {
        // Gives the throw at most 60 frames, one second, to release the prop. The assertion ends
        // only this helper, not the calling test.
        for (int i = 0; i < 60 && !juggler->inAir(); ++i) frames(1);
        ASSERT_TRUE(juggler->inAir());
    }

    std::unique_ptr<app::Window> window;
    std::unique_ptr<game::testing::TempFolder> folder;
    std::string previousPath;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<app::InputMapper> input;
    std::unique_ptr<app::BotSession> bot;
    game::Juggler* juggler = nullptr;
};

// getHand(false) is the character's right hand. One frame after the key goes down it must already
// be throwing, with the cross throw chosen and the other hand untouched.
TEST_F(WindowInputTest, KeyDMakesTheCharactersRightHandThrowACross) {
    startRun(3);
    JuggleHand* right = juggler->getHand(false);
    key(SDLK_d, true);
    frames(1);
    EXPECT_EQ(right->state, State::THROWING);
    EXPECT_EQ(right->getCurrentThrow(), right->throwActions[JuggleHand::CROSS].get());
    EXPECT_FALSE(juggler->getHand(true)->isThrowing());
    key(SDLK_d, false);
    frames(1);
    // The release has to clear the pressed flag as well, even though the throw itself may still be
    // running.
    EXPECT_FALSE(right->touchPressed);
}

// The same check through the pointer: the Low zone of the left hand must start a low throw, which
// has a state of its own, THROWING_LOW.
TEST_F(WindowInputTest, APressOnATouchZoneThrows) {
    startRun(3);
    JuggleHand* left = juggler->getHand(true);
    const glm::vec2 zone = center("GameScreen/GameUI/Buttons/LeftHand/Low");
    // The character's left hand is on the screen's right.
    EXPECT_GT(zone.x, static_cast<float>(window->drawableSize().x) * 0.5f);
    mouseButton(true, zone);
    frames(1);
    EXPECT_EQ(left->state, State::THROWING_LOW);
    EXPECT_EQ(left->getCurrentThrow(), left->throwActions[JuggleHand::LOW].get());
    EXPECT_FALSE(juggler->getHand(false)->isThrowing());
    mouseButton(false, zone);
    frames(1);
}

// A press and its release in one frame, as a quick tap on a slow machine arrives: the same
// cross throw as a long press, and the act goes on with the other hand's catch, for the
// keyboard, the mouse on a zone and a finger on a zone alike.
TEST_F(WindowInputTest, APressReleasedWithinOneFrameThrowsAndTheActGoesOn) {
    const char* kinds[] = {"key", "mouse", "touch"};
    for (const std::string kind : kinds) {
        // A fresh scene for each kind keeps the rounds apart, and only the touch round announces a
        // touch screen.
        startRun(1, kind == "touch");
        const Holder h = holder();
        JuggleHand* other = juggler->getHand(!h.hand->left);
        // The catch counter is static, so the test compares against its value after the start and
        // not against zero.
        const int catchesBefore = game::GameManager::catches;
        const glm::vec2 zone = center(h.crossZone);
        if (kind == "key") {
            // No frame runs between the two events, so one pumpEvents call delivers both press and
            // release.
            key(h.crossKey, true);
            key(h.crossKey, false);
        } else if (kind == "mouse") {
            mouseButton(true, zone);
            mouseButton(false, zone);
        } else {
            finger(true, zone);
            finger(false, zone);
        }
        frames(1);
        EXPECT_EQ(h.hand->getCurrentThrow(), h.hand->throwActions[JuggleHand::CROSS].get()) << kind;
        // Runs until the first catch, or gives up after 240 frames, four seconds. Stopping at the
        // first catch is what makes the exact count below hold.
        for (int i = 0; i < 240 && game::GameManager::catches == catchesBefore; ++i) frames(1);
        EXPECT_EQ(game::GameManager::catches, catchesBefore + 1) << kind;
        // A cross ends in the opposite hand, so that hand must now hold the prop.
        EXPECT_FALSE(other->isEmpty()) << kind;
        EXPECT_FALSE(h.hand->isThrowing()) << kind << ": the hand is stuck in its throw";
        EXPECT_FALSE(h.hand->touchPressed) << kind;
        EXPECT_TRUE(game::GameManager::getGameUIHandler()->isPlaying()) << kind;
    }
}

TEST_F(WindowInputTest, AMouseDragDownFarEnoughMakesAPirouette) {
    startRun(3);
    // A throw comes first so that the swipe is made with a prop in the air.
    tapKey(SDLK_d);
    untilInAir();
    ASSERT_FALSE(juggler->inPirouette());
    // Beside the character, clear of every control; the swipe distance is a fifth of the
    // width, 256 pixels here.
    const glm::vec2 from(900.0f, 560.0f);
    mouseButton(true, from);
    frames(1);
    // The drag moves 50 pixels a frame. After five moves it is 250 pixels long, just short of 256,
    // and the sixth makes it 300. Even then nothing may start while the button is down.
    for (int i = 1; i <= 6; ++i) {
        mouseMove(from - glm::vec2(0.0f, 50.0f * static_cast<float>(i)));
        frames(1);
        EXPECT_FALSE(juggler->inPirouette()) << "a single turn waits for the lift";
    }
    // The release is at the spot of the last move, 560 - 300 = 260 pixels up, so lifting adds no
    // distance of its own.
    mouseButton(false, from - glm::vec2(0.0f, 300.0f));
    frames(1);
    EXPECT_TRUE(juggler->inPirouette());
    EXPECT_FALSE(juggler->isDoublePirouette);
}

TEST_F(WindowInputTest, SpaceClapsOnlyWithEmptyHands) {
    startRun(1);
    tapKey(SDLK_SPACE);
    EXPECT_FALSE(juggler->isClapping());  // the prop is still in a hand

    JuggleHand* holder =
        juggler->getHand(true)->isEmpty() ? juggler->getHand(false) : juggler->getHand(true);
    // The key must belong to the hand with the prop: L throws from the left, A from the right.
    // Otherwise the hands would never become empty.
    tapKey(holder == juggler->getHand(true) ? SDLK_l : SDLK_a);
    for (int i = 0; i < 60 && !juggler->handsEmpty(); ++i) frames(1);
    ASSERT_TRUE(juggler->handsEmpty());
    // Here the key is held rather than tapped, because the clap is expected to last only as long
    // as the key is down.
    key(SDLK_SPACE, true);
    frames(1);
    EXPECT_TRUE(juggler->isClapping());
    key(SDLK_SPACE, false);
    frames(1);
    EXPECT_FALSE(juggler->isClapping());
}

TEST_F(WindowInputTest, QEndsThePracticeRun) {
    startRun(3);
    tapKey(SDLK_q);
    // A few more frames let the end of the run reach the interface before its state is read.
    frames(5);
    const game::GameUIHandler* ui = game::GameManager::getGameUIHandler();
    EXPECT_FALSE(ui->isPlaying());
    EXPECT_TRUE(ui->gameSettingsUI->activeInHierarchy());
}

// The back key with nothing to close leaves the game, from the consent as from the empty
// menu: the window closes as its close button would close it.
TEST_F(WindowInputTest, EscapeWithNothingToCloseLeavesTheGameFromTheConsentAndTheMenu) {
    openFresh();
    const app::PlatformShell shell(window->handle());
    engine::Application::clearCloseRequest();
    ASSERT_TRUE(shown("Consent/Dialog"));
    tapKey(SDLK_ESCAPE);
    EXPECT_TRUE(engine::Application::closeRequested()) << "from the consent";
    EXPECT_FALSE(shown("MenuScreen/Menu/Levels")) << "nothing starts without consent";
    engine::Application::clearCloseRequest();

    click(center("Consent/Dialog/Panel/Accept"));
    frames(2);
    click(center("MenuScreen/Menu/Settings"));
    frames(2);
    ASSERT_TRUE(shown("SettingsScreen"));
    tapKey(SDLK_ESCAPE);
    EXPECT_FALSE(shown("SettingsScreen"));
    EXPECT_FALSE(engine::Application::closeRequested()) << "the back key closed the settings";
    EXPECT_FALSE(shown("Navigation/Back")) << "no dead arrow on the menu";
    tapKey(SDLK_ESCAPE);
    EXPECT_TRUE(engine::Application::closeRequested()) << "from the empty menu";
    engine::Application::clearCloseRequest();
}

// Escape closes what is nearest: an open list, not the screen it lies on.
TEST_F(WindowInputTest, EscapeWithTheThrowsListOpenClosesOnlyTheList) {
    openFresh();
    click(center("Consent/Dialog/Panel/Accept"));
    frames(2);
    click(center("MenuScreen/Menu/Practice"));
    frames(2);
    const std::string path = "GameScreen/Practice/Config/Configs";
    auto* list = scene->find(path)->getComponent<engine::Dropdown>();
    ASSERT_TRUE(list);
    click(center(path));
    frames(1);
    ASSERT_TRUE(list->isExpanded());
    tapKey(SDLK_ESCAPE);
    EXPECT_FALSE(list->isExpanded());
    EXPECT_TRUE(shown("GameScreen/Practice")) << "the practice screen stays";
    EXPECT_FALSE(shown("MenuScreen/Menu"));
    tapKey(SDLK_ESCAPE);
    EXPECT_TRUE(shown("MenuScreen/Menu")) << "the next Escape closes the screen";
}

// Left by Escape, a challenge goes back to the level list, whose back arrow a touch player
// needs to get further.
TEST_F(WindowInputTest, TheLevelListAfterEscapeFromAChallengeHasItsBackArrow) {
    openFresh();
    click(center("Consent/Dialog/Panel/Accept"));
    frames(2);
    click(center("MenuScreen/Menu/Levels"));
    frames(2);
    click(center("LevelList/Viewport/Content/List/1"));
    frames(2);
    ASSERT_TRUE(shown("Dialogs/InfoPanel"));
    tapKey(SDLK_ESCAPE);
    ASSERT_TRUE(shown("LevelList"));
    ASSERT_TRUE(shown("Navigation/Back"));
    click(center("Navigation/Back"));
    frames(2);
    EXPECT_FALSE(shown("LevelList"));
    EXPECT_TRUE(shown("MenuScreen/Menu/Levels"));
    EXPECT_FALSE(shown("Navigation/Back"));
}

}  // namespace
