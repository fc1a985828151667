#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/BotSession.h"
#include "app/ScreenOpener.h"
// The browser builds its scene here too (buildWindowScene) and runs its own loop.
#ifndef JS_WEB
#include <SDL.h>

#include "app/InputMapper.h"
#include "app/OffscreenRenderer.h"
#include "app/PlatformShell.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "app/audio/OpenALMixer.h"
#include "app/render/Renderer.h"
#endif
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/PatternSelect.h"
#include "game/PracticeScreen.h"
#include "game/SiteswapPattern.h"
#include "game/SiteswapSelect.h"
#include "scene/CharacterCustomiser.h"
#include "scene/CustomiseScreen.h"
#include "scene/EditorScreen.h"
#include "scene/GameFlow.h"
#include "scene/GameScene.h"
#include "scene/GameScreen.h"
#include "scene/PatternScreen.h"
#include "scene/SiteswapScreen.h"
#include "scene/TrickEditorScene.h"
#include "simulation/Juggler.h"
#include "simulation/JugglerObject.h"
#include "tricks/TrickHandler.h"

namespace app {
#ifndef JS_WEB
namespace {

constexpr double FRAME_SECONDS = 1.0 / 60.0;  // the frame-rate target

void frame(engine::Scene& scene, BotSession* bot, double realSeconds) {
    if (bot) bot->beforeFrame();
    scene.frame(realSeconds);
    if (bot) bot->afterFrame();
}

int screenshot(const Options& options) {
    OffscreenRenderer picture(options.width, options.height);
    if (!picture.valid()) return 1;

    engine::Scene scene;
    scene.input().setScreenSize(options.width, options.height);
    const auto bot = buildWindowScene(scene, options);
    // Game time advances a fixed 1/60 s per frame (less real time in slow motion), so the
    // picture does not depend on how fast this machine renders.
    engine::VirtualClock clock;
    for (int i = 0; i < options.frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const double before = clock.now();
        clock.advance(FRAME_SECONDS / std::max(scene.time().timeScale(), 0.01f));
        frame(scene, bot.get(), clock.now() - before);
        picture.draw(scene);
    }
    if (!writePng(options.screenshot, picture.width(), picture.height(), picture.pixels()))
        return 1;
    engine::log::info("screenshot: wrote " + options.screenshot);
    return 0;
}

int play(const Options& options) {
    Window::Settings settings;
    settings.width = options.width;
    settings.height = options.height;
    Window window(settings);
    if (window.offscreen())
        throw std::runtime_error("no display to open the game window on; use --headless");
    Renderer renderer;
    // Sound only in the window: headless runs and screenshots stay on the silent backend.
    // The mixer outlives the scene, whose sources release their voices as they go.
    engine::AudioMixer::install(std::make_unique<OpenALMixer>());
    struct SilenceOnExit {
        ~SilenceOnExit() { engine::AudioMixer::install(nullptr); }
    } silenceOnExit;

    const PlatformShell shell(window.handle());
    engine::Scene scene;
    InputMapper input(scene.input());
    input.gamepad().openSensors();
    input.setWindowMetrics(window.size(), window.drawableSize());
    scene.input().setCapabilities(SDL_GetNumTouchDevices() > 0, false, false);
    const auto bot = buildWindowScene(scene, options);

    const bool alpha = window.hasAlpha();
    engine::SteadyClock clock;
    double last = clock.now();
    bool running = true;
    while (running) {
        const double frameStart = clock.now();
        if (!pumpEvents(window, input) || engine::Application::closeRequested()) running = false;
        const double now = clock.now();
        frame(scene, bot.get(), now - last);
        engine::AudioMixer::current().update();
        // Typed text only while a field has the focus (on a phone this is the keyboard).
        const engine::EventSystem* events = engine::EventSystem::current();
        const bool wantsText = events && events->wantsTextInput();
        if (wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (wantsText)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        last = now;
        if (options.seconds && scene.time().time() >= *options.seconds) running = false;

        const glm::ivec2 size = window.drawableSize();
        renderer.render(scene, Renderer::Target{0, size.x, size.y, alpha});
        window.swap();
        if (!running) engine::Application::quit();
        // Without vsync (or on a faster display) hold the frame rate at its target.
        const double spent = clock.now() - frameStart;
        if (spent < FRAME_SECONDS - 0.001)
            SDL_Delay(static_cast<Uint32>((FRAME_SECONDS - spent) * 1000.0));
    }
    if (options.report)
        std::printf("%s\n", bot ? bot->report().json().c_str() : playerReport(scene).c_str());
    return 0;
}

}  // namespace
#endif

// The player's act as the autoplayer's report counts it: only the drop that ends the act
// counts, and an act the player ended with the catch button is "ended".
std::string playerReport(const engine::Scene& scene) {
    const game::Juggler* juggler = game::GameManager::getJuggler();
    bool dropped = false;
    for (int i = 0; juggler && i < juggler->getNumberOfObjects(); ++i)
        if (const game::JugglerObject* jo = juggler->getObject(i)) dropped = dropped || jo->dropped;
    const game::GameUIHandler* ui = game::GameManager::getGameUIHandler();
    const char* result = dropped ? "dropped" : ui && ui->isPlaying() ? "running" : "ended";
    const game::TrickHandler* tricks = game::GameManager::trickHandler.get();
    const std::string siteswap = tricks ? tricks->siteswap.pattern() : "";
    char buffer[320];
    std::snprintf(buffer, sizeof buffer,
                  "{\"seconds\": %.3f, \"frames\": %ld, \"catches\": %d, \"drops\": %d, "
                  "\"result\": \"%s\", \"siteswap\": \"%s\", \"editor\": ",
                  scene.time().time(), scene.time().frameCount(), game::GameManager::catches,
                  dropped ? 1 : 0, result, siteswap.substr(0, 40).c_str());
    return buffer + game::editorReportJson(game::GameManager::getInstance()) + "}";
}

std::unique_ptr<BotSession> buildWindowScene(engine::Scene& scene, const Options& options) {
    if (!options.bot.empty()) return std::make_unique<BotSession>(scene, options);
    game::GameScene gameScene = game::buildGameScene(scene);
    game::GameScreen screen = game::buildGameScreen(scene, gameScene);
    if (options.config >= 0) game::chooseConfiguration(gameScene, options.config);
    const game::PatternScreen patterns = game::buildPatternScreen(scene, gameScene, screen);
    const game::SiteswapScreen siteswap = game::buildSiteswapScreen(scene, gameScene, patterns);
    screen.practice->setTimeScale(options.timeScale);
    screen.practice->balance = options.balance;
    // The game opens on its menu.
    const game::GameFlow flow = game::buildGameFlow(scene, gameScene, screen);
    game::buildEditorScreen(scene, gameScene, screen);
    game::CustomiseScreen customise = game::buildCustomiseScreen(scene, *screen.canvas, gameScene);
    game::connectPatterns(flow.mainMenu, patterns);
    game::connectCustomise(flow.mainMenu, *gameScene.gameManager);
    customise.hidden = screen.ui->gameSettingsUI.get();
    customise.customiser->showCharacter(options.character - 1);
    // The game manager opens the menu when it starts; a screen asked for on the command line
    // goes over it, so let it start first.
    scene.frame(0.0);
    // The start-up restored the player's props; the command line's, when given, win.
    if (options.propsChosen) {
        screen.practice->selectKind(game::propTypeFromName(options.prop));
        screen.practice->setNumberOfObjects(options.props);
    }
    if (options.practice) {
        // As pressing Start would, with every screen before it skipped.
        gameScene.gameManager->startPractice();
        screen.practice->startRun();
    } else if (options.screen == "patterns") {
        gameScene.gameManager->showMenu(false);
        game::openPatternMenu(patterns);
        if (!options.pattern.empty()) patterns.select->startPattern({options.pattern});
    } else if (options.screen == "siteswap") {
        gameScene.gameManager->showMenu(false);
        game::openSiteswapScreen(siteswap, patterns);
        if (const auto typed = game::SiteswapPattern::fromBotName(options.pattern))
            siteswap.select->choose(*typed);
    } else if (options.screen == "customise") {
        gameScene.gameManager->showMenu(false);
        customise.toggleCustomize();
        customise.customiser->enableFaceCam(options.face);
    } else if (!options.screen.empty()) {
        openScreen(scene, options.screen);
    }
    return nullptr;
}

#ifndef JS_WEB
bool pumpEvents(Window& window, InputMapper& input) {
    bool open = true;
    input.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                input.setWindowMetrics(window.size(), window.drawableSize());
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.releaseAll();
                engine::Application::focus(false);
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Application::focus(true);
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine::Application::pause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine::Application::pause(false);
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            window.toggleFullscreen();
        input.handle(e);
    }
    return open;
}

int runWindowed(const Options& options) {
    try {
        return options.screenshot.empty() ? play(options) : screenshot(options);
    } catch (const std::exception& e) {
        engine::log::error(e.what());
        return 1;
    }
}

#endif

}  // namespace app
