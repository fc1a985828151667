/*
 * Carries the program from its arguments to an exit code. The parsed options first go to
 * runCommand, which runs and finishes any command other than Play. For Play, the seed, data
 * folder, services connection and language are put in place before the bot and the flag
 * combinations are checked, and control then passes to the headless or the windowed runner. A
 * refusal at any of these checks goes through badCommandLine, so it ends the same way as a parse
 * error.
 */
#include "app/App.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/ReplayCommand.h"
#include "app/ServeCommand.h"
#include "app/SiteswapCommand.h"
#include "app/WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/PatternLibrary.h"
#include "game/SiteswapPattern.h"
#include "localization/Localization.h"
#include "scene/GameScene.h"
#include "services/GameServices.h"
#include "storage/Inspector.h"
#include "tricks/TrickReplay.h"

namespace app {
namespace {

// The message and the whole usage text go to stderr, which keeps stdout for the output of
// commands, and the returned 2 becomes the process exit code.
int badCommandLine(const std::string& message) {
    std::fprintf(stderr, "jugglestage: %s\n%s", message.c_str(), usage().c_str());
    return 2;
}

// A language named on the command line becomes the stored choice, exactly as if the player
// had picked it in the settings, so later starts keep it.
void applyLanguage(const Options& options) {
    if (options.language.empty()) return;
    game::Localization::Init();
    // The command line parser has already refused names that game::parseLanguage does not know.
    // The name is parsed again because Options carries it as text, not as a language value.
    if (const auto language = game::parseLanguage(options.language)) {
        game::Localization::SetLanguage(*language);
        engine::Prefs::flush();
    }
}

// The commands beside playing; nullopt for Play.
std::optional<int> runCommand(const Options& options) {
    switch (options.command) {
        case Options::Command::Help:
            std::fputs(usage().c_str(), stdout);
            return 0;
        case Options::Command::Inspect: {
            const game::Inspector::Result result =
                game::Inspector::inspectFile(options.inspectFile);
            if (!result.ok) {
                std::fprintf(stderr, "jugglestage: %s: %s\n", options.inspectFile.c_str(),
                             result.error.c_str());
                return 1;
            }
            std::printf("%s\n", result.json.c_str());
            return 0;
        }
        case Options::Command::Tricks:
            return game::TrickReplay::run(std::cin, std::cout, std::cerr, options.props,
                                          options.challengeTarget);
        case Options::Command::Siteswap:
            return SiteswapCommand::run(options.siteswap, std::cout, std::cerr);
        case Options::Command::Serve:
            return ServeCommand::run(options);
        case Options::Command::Replay:
            // The data folder must be set here for a replay, because run() returns with this
            // command's exit code before it reaches its own setPath call.
            if (!options.dataDir.empty()) engine::DataFolder::setPath(options.dataDir);
            return ReplayCommand::run(options);
        case Options::Command::Play:
            break;
    }
    return std::nullopt;
}

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return badCommandLine(parsed.error);
    const Options& options = parsed.options;
    // A value here means the command is finished, even when that value is 0; only nullopt, which
    // stands for Play, lets the start-up below go on.
    if (const auto code = runCommand(options)) return *code;

    if (options.seed) engine::Random::seed(*options.seed);
    if (!options.dataDir.empty()) engine::DataFolder::setPath(options.dataDir);
    game::GameServices::setConnection({options.services, options.player, options.servicesCa});
    applyLanguage(options);
    if (const auto siteswap = game::SiteswapPattern::fromBotName(options.bot)) {
        std::string problem;
        // Only the verdict is used: the entry itself is dropped, and BotSession builds its own
        // from the same name and prop count.
        if (!game::SiteswapPattern::entry(game::Siteswap::parse(*siteswap), options.props,
                                          &problem))
            return badCommandLine("--bot: " + problem);
    } else if (!options.bot.empty() && options.bot != "campaign") {
        // Only library patterns get here. An empty name means there is no autoplayer, and campaign
        // picks patterns to suit each challenge, so neither can be checked against one prop count.
        const std::string problem = game::PatternLibrary::shared().botProblem(
            options.bot, options.props, game::propTypeFromName(options.prop));
        if (!problem.empty()) return badCommandLine("--bot: " + problem);
    }
    if (options.testPatterns && !options.headless)
        return badCommandLine("--test-patterns runs headless; add --headless");
    if (options.headless) {
        // Headless never touches the display, so it cannot take a picture.
        if (!options.screenshot.empty())
            return badCommandLine(
                "--screenshot renders with OpenGL; it cannot be combined with --headless");
        if (options.practice)
            return badCommandLine(
                "--practice opens the window; it cannot be combined with --headless");
        return runHeadless(options);
    }
    return runWindowed(options);
}

}  // namespace app
