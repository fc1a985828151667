// The browser's entry point. The page turns its address's parameters into command-line
// arguments (?bot=cascade&props=3 is --bot cascade --props 3) and calls main with them.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/CommandLine.h"
#include "app/web/WebGame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/PatternLibrary.h"
#include "localization/Localization.h"
#include "scene/GameScene.h"

namespace {

EM_JS(void, js_web_fail, (const char* message), {
    const text = UTF8ToString(message);
    console.error(text);
    if (Module.showError) Module.showError(text);
});

void tick(void* game) {
    static_cast<app::WebGame*>(game)->tick();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        // The one line on the page, the usage beside it on the console.
        js_web_fail(("jugglestage: " + parsed.error).c_str());
        std::fputs(app::usage().c_str(), stdout);
        return 2;
    }
    const app::Options& options = parsed.options;
    // The page mounts the browser's storage here and packs the assets there (the checks below
    // read the pattern library from them).
    engine::DataFolder::setPath("/data");
    engine::Resources::setFolder("/assets");
    if (options.headless || options.testPatterns || !options.screenshot.empty() ||
        options.command != app::Options::Command::Play) {
        js_web_fail(
            "jugglestage: the page plays the game; headless runs, pictures and "
            "commands are the desktop's");
        return 2;
    }
    if (!options.bot.empty() && options.bot != "campaign") {
        const std::string problem = game::PatternLibrary::shared().botProblem(
            options.bot, options.props, game::propTypeFromName(options.prop));
        if (!problem.empty()) {
            js_web_fail(("jugglestage: --bot: " + problem).c_str());
            return 2;
        }
    }
    if (options.seed) engine::Random::seed(*options.seed);
    // A language in the address becomes the stored choice, as on the desktop's command line.
    if (!options.language.empty()) {
        game::Localization::Init();
        if (const auto language = game::parseLanguage(options.language)) {
            game::Localization::SetLanguage(*language);
            engine::Prefs::flush();
        }
    }
    try {
        // Lives as long as the page: the browser calls tick for every animation frame.
        auto* game = new app::WebGame(options);
        emscripten_set_main_loop_arg(tick, game, 0, false);
    } catch (const std::exception& e) {
        js_web_fail(e.what());
        return 1;
    }
    return 0;
}
