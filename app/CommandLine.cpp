/*
 * Turns the argument list into Options or a single error message, without running anything. A
 * leading subcommand word is taken off first, then parseFlags walks the rest and looks each
 * argument up in two tables, one of plain switches and one of flags that take a value. The table
 * entries write straight into the ParseResult through references, and a value parser that returns
 * false has already set the error. Rules that span several flags are checked at the end, when the
 * order in which the flags were given no longer matters.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "editor/TrickEditor.h"
#include "engine/core/Application.h"
#ifndef JS_WEB
#include "engine/services/RemoteServicesClient.h"
#include "engine/services/ServicesWire.h"
#endif
#include "game/GameManager.h"
#include "game/PatternLibrary.h"
#include "game/SiteswapPattern.h"
#include "localization/SystemLanguage.h"
#include "scene/CharacterLooks.h"

namespace app {
namespace {

// Every flag that takes a value gets it as text and either stores it or sets the error.
using ValueFlag = std::function<bool(const std::string&)>;
using ValueFlags = std::map<std::string, ValueFlag>;
using Switches = std::map<std::string, std::function<void()>>;

// Accepts the text only if all of it is one number. std::from_chars skips no spaces and takes no
// plus sign, it reports overflow through ec, and comparing p with end refuses leftovers: "12x"
// stops at the x and fails.
bool parseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// std::stod throws on text that is no number or is out of range, hence the catch. It also stops
// quietly at the first character it cannot use, so "1.5s" gives used = 3 against a size of 4 and
// is refused, and it reads "inf" and "nan", which isfinite turns away.
bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Returns false in every case, so that a parser can set the error and give up in one return
// statement, or after || in a condition.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// A whole number from lo to hi.
ValueFlag wholeNumber(std::string& error, const char* flag, long long lo, long long hi,
                      std::function<void(long long)> store) {
    // The error is captured by reference, so the returned function must not outlive it. The flag
    // is kept as a bare pointer, which suits the string literals passed in.
    return [&error, flag, lo, hi, store](const std::string& v) {
        long long n = 0;
        if (!parseInt(v, n) || n < lo || n > hi)
            return fail(error, std::string(flag) + ": expected a whole number from " +
                                   std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
                                   v + "'");
        // Reached only with lo <= n <= hi, so the store callbacks can cast to a narrower type as
        // long as the range in the table fits that type.
        store(n);
        return true;
    };
}

// A path or name that must not be empty.
ValueFlag text(std::string& error, const char* flag, std::string& out) {
    return [&error, flag, &out](const std::string& v) {
        // The value is stored before it is checked; an empty one still ends the parse through the
        // error.
        out = v;
        return !v.empty() || fail(error, std::string(flag) + ": empty path");
    };
}

// Whether the pattern fits the count and the prop is known only once every flag is read,
// so App checks that; an empty name is refused here with the list of what there is.
bool parseBot(const std::string& v, Options& o, std::string& error) {
    if (v.empty())
        return fail(error, "--bot: expected a pattern (" +
                               game::PatternLibrary::shared().botSummary() + ", or campaign)");
    o.bot = v;
    return true;
}

bool parseProp(const std::string& v, Options& o, std::string& error) {
    if (v != "ball" && v != "ring" && v != "club")
        return fail(error, "--prop: expected ball, ring or club, got '" + v + "'");
    // Naming a kind also sets propsChosen, the same mark that --props sets, so code reading it
    // learns that at least one of the two was given, not which.
    o.prop = v;
    o.propsChosen = true;
    return true;
}

bool parseLanguage(const std::string& v, Options& o, std::string& error) {
    // The game:: qualifier is needed: the plain name would find this function. Only the check
    // happens here, and the name is stored as text for the caller to parse again.
    if (!game::parseLanguage(v))
        return fail(error, "--language: unknown language '" + v +
                               "' (a name such as English, German, Hungarian, SerboCroatian)");
    o.language = v;
    return true;
}

bool parseSeconds(const std::string& v, Options& o, std::string& error) {
    double d = 0;
    // Zero is refused along with negative numbers, and parseDouble has already refused infinities.
    if (!parseDouble(v, d) || d <= 0)
        return fail(error, "--seconds: expected a positive number, got '" + v + "'");
    o.seconds = d;
    return true;
}

bool parseTimeScale(const std::string& v, Options& o, std::string& error) {
    double d = 0;
    // The range is compared in double, before the value is narrowed to float, so that exactly 0.1
    // is accepted and rounding cannot shift the limit.
    if (!parseDouble(v, d) || d < 0.1 || d > 1.0)
        return fail(error, "--time-scale: expected a number from 0.1 to 1, got '" + v + "'");
    o.timeScale = static_cast<float>(d);
    return true;
}

bool parseScreen(const std::string& v, Options& o, std::string& error) {
    // The error text below repeats these names by hand, so a new screen has to be added to both.
    static const char* const names[] = {
        "levels",         "description",  "win",         "levelup",     "lose",     "practice",
        "menu",           "patterns",     "customise",   "settings",    "language", "editor",
        "editor-release", "editor-catch", "editor-idle", "editor-hold", "props",    "leaderboards",
        "achievements",   "siteswap"};
    for (const char* n : names)
        if (v == n) {
            o.screen = v;
            return true;
        }
    return fail(error,
                "--screen: expected levels, description, win, levelup, lose, practice, menu, "
                "patterns, customise, settings, language, editor, editor-release, editor-catch, "
                "editor-idle, editor-hold, props, leaderboards, achievements or siteswap, got '" +
                    v + "'");
}

bool parsePattern(const std::string& v, Options& o, std::string& error) {
    // Unlike most of the parsers here, this one stores the value first and checks it afterwards; a
    // failed check still stops the parse.
    o.pattern = v;
    // "siteswap:P" puts P in the Siteswap screen's field (with --screen siteswap).
    if (const auto siteswap = game::SiteswapPattern::fromBotName(v)) {
        const game::Siteswap s = game::Siteswap::parse(*siteswap);
        // A siteswap has to be valid in itself, but its prop count is not looked at here. Any
        // other name has to be a demonstration in the pattern library.
        return s.valid() || fail(error, "--pattern: " + s.error());
    }
    return game::PatternLibrary::shared().find(v) ||
           fail(error, "--pattern: no demonstration named '" + v + "'");
}

bool parseSize(const std::string& v, Options& o, std::string& error) {
    // For "1280x720" the x is at index 4, which gives 1280 and 720. The split is at the first x,
    // so a second one lands in the height and parseInt refuses it.
    const auto x = v.find('x');
    long long w = 0, h = 0;
    // The order of the conditions matters: the test for a missing x comes first, and w and h are
    // compared only after both have been parsed.
    if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
        w < 160 || h < 160 || w > 8192 || h > 8192)
        return fail(error, "--size: expected WIDTHxHEIGHT between 160 and 8192, got '" + v + "'");
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

bool parseServices(const std::string& v, Options& o, std::string& error) {
#ifdef JS_WEB
    (void)o;
    // The flag stays in the table on the web so that it gets this explanation and not "unknown
    // argument".
    return fail(error, "--services '" + v + "': the browser build has no game-services client");
#else
    if (!engine::services::RemoteServicesClient::isServerUrl(v))
        return fail(error, "--services: expected http(s)://HOST:PORT, got '" + v + "'");
    o.services = v;
    return true;
#endif
}

// "https://a.example,http://127.0.0.1:8080": page origins, each a scheme and host (and
// port) with no path.
bool parseOrigins(const std::string& v, Options& o, std::string& error) {
    std::size_t start = 0;
    // The test is <= so that the empty piece after a trailing comma, or an empty value, goes
    // through the same check as the others.
    while (start <= v.size()) {
        // Without another comma find returns npos, which min cuts down to the length of the text.
        // In the example above the first comma is at index 17, so the first origin is characters 0
        // to 16 and the second starts at 18.
        const std::size_t end = std::min(v.find(',', start), v.size());
        const std::string origin = v.substr(start, end - start);
        if (!engine::Application::isOpenableURL(origin) ||
            origin.find('/', origin.find("//") + 2) != std::string::npos)
            return fail(error,
                        "--allow-origin: expected ORIGIN[,ORIGIN...] such as "
                        "https://example.org, got '" +
                            origin + "'");
        // Origins are added to the list, so a repeated --allow-origin extends it, whereas
        // repeating a flag that stores one value replaces the earlier one.
        o.serveOrigins.push_back(origin);
        start = end + 1;
    }
    return true;
}

bool parsePlayer(const std::string& v, Options& o, std::string& error) {
#ifdef JS_WEB
    (void)o;
    return fail(error, "--player '" + v + "': the browser build has no game-services client");
#else
    // The name is checked against the rule of the services protocol itself, so that a bad one is
    // reported here and not in the middle of a run.
    if (!engine::services::ServicesWire::isName(v))
        return fail(error,
                    "--player: expected 1 to 64 letters, digits, '_', '-' or '.', got '" + v + "'");
    o.player = v;
    return true;
#endif
}

// The flags that take a value. A new flag is one entry here (or in switches below) and one
// line of usage().
ValueFlags valueFlags(Options& o, std::string& e) {
    // Adapts the three-argument parsers above to the one-argument form of the table. The entries
    // hold references to the options and the error, so the table may be used only while both
    // exist; parseFlags builds it for one call.
    auto with = [&o, &e](bool (*parse)(const std::string&, Options&, std::string&)) {
        return [parse, &o, &e](const std::string& v) { return parse(v, o, e); };
    };
    // Several lower limits carry meaning. --port and --config accept 0 because a negative number
    // stands for "not given", and the upper limit of --seed is the largest 32-bit unsigned number,
    // so the cast to unsigned keeps its value.
    return {
        {"--data-dir", text(e, "--data-dir", o.dataDir)},
        {"--seed", wholeNumber(e, "--seed", 0, 4294967295LL,
                               [&o](long long n) { o.seed = static_cast<unsigned>(n); })},
        {"--bot", with(parseBot)},
        {"--pattern", with(parsePattern)},
        {"--props", wholeNumber(e, "--props", 1, game::GameManager::MAX_NUM_ITEMS,
                                [&o](long long n) {
                                    o.props = static_cast<int>(n);
                                    // Records that the count was asked for, which the number alone
                                    // cannot show when it equals the default.
                                    o.propsChosen = true;
                                })},
        {"--prop", with(parseProp)},
        {"--seconds", with(parseSeconds)},
        {"--time-scale", with(parseTimeScale)},
        {"--screen", with(parseScreen)},
        {"--frame-rate", wholeNumber(e, "--frame-rate", 1, 1000,
                                     [&o](long long n) { o.frameRate = static_cast<int>(n); })},
        {"--screenshot", text(e, "--screenshot", o.screenshot)},
        {"--animation", text(e, "--animation", o.animation)},
        {"--frames", wholeNumber(e, "--frames", 1, 100000,
                                 [&o](long long n) {
                                     o.frames = static_cast<int>(n);
                                     // Lets later code tell a requested frame count from the
                                     // default, even when the two are equal.
                                     o.framesChosen = true;
                                 })},
        {"--size", with(parseSize)},
        {"--services", with(parseServices)},
        {"--player", with(parsePlayer)},
        {"--port", wholeNumber(e, "--port", 0, 65535,
                               [&o](long long n) { o.servePort = static_cast<int>(n); })},
        {"--db", text(e, "--db", o.serveDb)},
        {"--host", text(e, "--host", o.serveHost)},
        {"--cert", text(e, "--cert", o.serveCert)},
        {"--key", text(e, "--key", o.serveKey)},
        {"--ca", text(e, "--ca", o.servicesCa)},
        {"--allow-origin", with(parseOrigins)},
        {"--language", with(parseLanguage)},
        {"--character", wholeNumber(e, "--character", 1, game::CHARACTER_COUNT,
                                    [&o](long long n) { o.character = static_cast<int>(n); })},
        {"--config", wholeNumber(e, "--config", 0, game::TrickEditor::MAX_CONFIGS,
                                 [&o](long long n) { o.config = static_cast<int>(n); })},
        {"--challenge-target",
         wholeNumber(e, "--challenge-target", 1, 1000000,
                     [&o](long long n) { o.challengeTarget = static_cast<int>(n); })},
    };
}

// Switches take no value and cannot fail. --help replaces whatever command was set before it, so
// "serve --help" prints the usage, and the serve checks in parseCommandLine no longer apply to it.
Switches switches(Options& o) {
    return {
        {"--headless", [&o] { o.headless = true; }},
        {"--report", [&o] { o.report = true; }},
        {"--balance", [&o] { o.balance = true; }},
        {"--check", [&o] { o.serveCheck = true; }},
        {"--test-patterns", [&o] { o.testPatterns = true; }},
        {"--face", [&o] { o.face = true; }},
        {"--help", [&o] { o.command = Options::Command::Help; }},
        {"-h", [&o] { o.command = Options::Command::Help; }},
        {"--practice", [&o] { o.practice = true; }},
        {"--why", [&o] { o.why = true; }},
    };
}

// A leading subcommand word; returns the index of the first flag, or none when the
// subcommand has consumed the whole command line (or set an error).
std::optional<std::size_t> parseSubcommand(const std::vector<std::string>& args, ParseResult& r) {
    // The index 0 is a real result, meaning that flags start at the first argument. It also keeps
    // args[0] below from being read when there are no arguments.
    if (args.empty()) return 0;
    if (args[0] == "inspect") {
        if (args.size() != 2)
            r.error = "inspect takes exactly one FILE";
        else {
            r.options.command = Options::Command::Inspect;
            r.options.inspectFile = args[1];
        }
        // Returned for success and error alike: inspect takes no flags, so there is nothing left
        // to parse.
        return std::nullopt;
    }
    if (args[0] == "siteswap") {
        if (args.size() != 2)
            r.error = "siteswap takes exactly one PATTERN (quote it if it has spaces)";
        else {
            r.options.command = Options::Command::Siteswap;
            r.options.siteswap = args[1];
        }
        return std::nullopt;
    }
    if (args[0] == "replay") {
        // A word that starts with a dash is taken for a flag, so "replay --report" complains about
        // the missing file and does not try to open one called --report.
        if (args.size() < 2 || args[1].starts_with("-")) {
            r.error = "replay takes a recorded act's FILE";
            return std::nullopt;
        }
        r.options.command = Options::Command::Replay;
        r.options.replayFile = args[1];
        // Two words are used up, replay and its file, so the flags start at index 2.
        return 2;
    }
    if (args[0] == "tricks") {
        r.options.command = Options::Command::Tricks;
        // Only the subcommand word is used up; what tricks needs comes as flags, and
        // parseCommandLine checks that --props is among them.
        return 1;
    }
    if (args[0] == "serve") {
        r.options.command = Options::Command::Serve;
        return 1;
    }
    // No subcommand word: the command keeps its default, and this first argument is read as a
    // flag, so a mistyped subcommand ends up as an unknown argument.
    return 0;
}

// Reads args from index i on and stops at the first error, leaving the options set so far as they
// are; callers have to look at r.error before using them.
void parseFlags(const std::vector<std::string>& args, std::size_t i, ParseResult& r) {
    const ValueFlags withValue = valueFlags(r.options, r.error);
    const Switches plain = switches(r.options);
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Switches are looked up first, so a name present in both tables would never get a value.
        if (auto s = plain.find(a); s != plain.end()) {
            s->second();
            continue;
        }
        auto w = withValue.find(a);
        if (w == withValue.end()) {
            r.error = "unknown argument '" + a + "'";
            return;
        }
        if (i + 1 >= args.size()) {
            r.error = a + ": missing value";
            return;
        }
        // The increment takes the value out of the walk, so it is not read as a flag in the next
        // round. Whatever follows the flag is its value, even if it starts with a dash: "--props
        // -3" reaches the range check and is refused there. On false the handler has already
        // written r.error.
        if (!w->second(args[++i])) return;
    }
}

}  // namespace

// The list of bot patterns at the end comes from the library, so it follows changes there. The
// rest is written by hand, including ranges such as 1..14 props and 1..3 characters, which
// valueFlags takes from constants; changing a constant means changing this text too.
std::string usage() {
    return "usage: jugglestage [flags]\n"
           "       jugglestage inspect FILE\n"
           "       jugglestage siteswap PATTERN  (the pattern's analysis as JSON)\n"
           "       jugglestage replay FILE [--report | --screenshot F [--frames N] |\n"
           "                        --animation OUT.gif [--size WxH]] [--why]  (a recorded act)\n"
           "       jugglestage tricks --props N [--challenge-target C]  (throws on stdin)\n"
           "       jugglestage serve --port P --db FILE [--host H] [--cert FILE --key FILE]\n"
           "                         game-services server, on 127.0.0.1 unless --host says\n"
           "                         otherwise (--host 0.0.0.0 serves every interface: the\n"
           "                         operator's choice); HTTPS with --cert and --key;\n"
           "                         --allow-origin ORIGIN[,ORIGIN...]: pages that may call it\n"
           "       jugglestage serve --check --db FILE  (the database's full integrity check)\n"
           "flags:\n"
           "  --headless            no window, no audio device; virtual clock\n"
           "  --data-dir DIR        private data folder (default: $XDG_DATA_HOME/jugglestage)\n"
           "  --seed N              seed of the shared random generator\n"
           "  --bot PATTERN         the autoplayer juggles PATTERN in practice mode\n"
           "  --props N             number of props (1..14)\n"
           "  --prop KIND           prop kind: ball, ring or club\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --time-scale X        slow motion (practice), 0.1..1\n"
           "  --balance             practice standing on the ball (the autoplayer steers it)\n"
           "  --language NAME       interface language by name (English, Hungarian, ...),\n"
           "                        kept as the preference for later starts\n"
           "  --frame-rate N        headless frames per second of game time, 1..1000 (default 60)\n"
           "  --practice            open the window straight into a practice act\n"
           "  --report              print a JSON summary on exit\n"
           "  --bot campaign        the autoplayer plays the levels through the menu and dialogs\n"
           "  --screen NAME         open a screen or dialog directly: levels, description, win,\n"
           "                        levelup, lose, practice, menu, patterns, customise,\n"
           "                        settings, language, editor, editor-release,\n"
           "                        editor-catch, editor-idle, editor-hold (the trick\n"
           "                        editor, or one of its pages editing the first throw),\n"
           "                        props (the prop carousel), leaderboards, achievements\n"
           "  --screenshot FILE     render, save the last frame as PNG, exit\n"
           "  --frames N            frames to render before the screenshot (default 120)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --services URL        use a game-services server (http://HOST:PORT, or\n"
           "                        https://HOST:PORT with its certificate verified) instead of\n"
           "                        the local store\n"
           "  --ca FILE             the authority (PEM) that signed the https server's "
           "certificate\n"
           "  --player NAME         the game-services account to sign in with\n"
           "  --test-patterns       (with --headless) play every demonstration, print each result\n"
           "  --screen patterns     open the window on the pattern menu\n"
           "  --pattern NAME        start the demonstration NAME (with --screen patterns)\n"
           "  --screen customise    open the customisation screen at start\n"
           "  --character N         the character on show, 1..3 (default 1)\n"
           "  --face                the customisation screen's face close-up\n"
           "  --config N            throw configuration N for this run: 0 the prop's own,\n"
           "                        1.. the editor's in list order (as the practice list)\n"
           "  -h, --help            this text\n"
           "patterns of --bot, with the numbers of props each is juggled with:\n  " +
           game::PatternLibrary::shared().botSummary() + "\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // The condition asks whether there is an index at all, not whether it is above zero, so a
    // command line with no subcommand still has its flags parsed from index 0.
    if (const auto first = parseSubcommand(args, r)) parseFlags(args, *first, r);
    // An error from the parsing comes before the checks below, which would otherwise replace it
    // with a complaint about options that were only half read.
    if (!r.error.empty()) return r;
    const Options& o = r.options;
    const bool serveFlags = o.servePort >= 0 || !o.serveDb.empty() || o.serveHost != "127.0.0.1" ||
                            !o.serveCert.empty() || !o.serveKey.empty() || o.serveCheck ||
                            !o.serveOrigins.empty();
    if (o.command == Options::Command::Serve && o.serveDb.empty()) {
        // The checks form one chain, so only the first conflict is reported. The database is
        // needed by every form of serve, with --check too, so it is tested first.
        r.error = "serve needs --db FILE";
    } else if (o.command == Options::Command::Serve && !o.serveCheck && o.servePort < 0) {
        // An integrity check opens no port, which is why --check lifts this demand. Port 0 passes,
        // as only a negative number means that none was given.
        r.error = "serve needs --port P";
    } else if (o.command == Options::Command::Serve && o.serveCert.empty() != o.serveKey.empty()) {
        // The two empty() results differ exactly when one of the files is given without the other;
        // both or neither is accepted.
        r.error = "serve: --cert and --key go together";
    } else if (o.command != Options::Command::Serve && o.command != Options::Command::Help &&
               serveFlags) {
        // Help is let through above, so that asking for the usage works even with serve flags on
        // the same line.
        r.error =
            "--port, --db, --host, --cert, --key, --check and --allow-origin belong to "
            "'jugglestage serve'";
    } else if (!o.servicesCa.empty() && o.services.rfind("https://", 0) != 0) {
        // rfind with position 0 can match only at the very start, so this is a test for the https
        // prefix. It also catches --ca given with no --services, whose text is then empty.
        r.error = "--ca belongs to --services https://...";
    } else if ((!o.animation.empty() || o.why) && o.command != Options::Command::Replay) {
        r.error = "--animation and --why belong to 'jugglestage replay FILE'";
    } else if (o.command == Options::Command::Tricks &&
               std::find(args.begin(), args.end(), "--props") == args.end()) {
        // The replay has no count of its own to fall back on.
        r.error = "tricks: --props N is required";
    } else if (const auto siteswap = game::SiteswapPattern::fromBotName(o.bot);
               siteswap && std::find(args.begin(), args.end(), "--props") == args.end()) {
        // A siteswap says how many props it needs; App checks a count given with it.
        const game::Siteswap s = game::Siteswap::parse(*siteswap);
        // With "siteswap:531" and no --props, the count becomes (5+3+1)/3 = 3, the average of the
        // digits. A pattern that is invalid or needs a count outside the range leaves props as it
        // was, and no error is set here.
        if (s.valid() && s.props() >= 1 && s.props() <= game::GameManager::MAX_NUM_ITEMS)
            r.options.props = s.props();
    }
    // Callers have to test error before they use options, since a refused command line still
    // returns whatever had been filled in.
    return r;
}

}  // namespace app
