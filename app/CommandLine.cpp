#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

bool parseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string usage() {
    return "usage: jugglestage [flags]\n"
           "       jugglestage inspect FILE\n"
           "       jugglestage tricks --props N [--challenge-target C]  (throws on stdin)\n"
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
           "  --report              print a JSON summary on exit\n"
           "  --screenshot FILE     render, save the last frame as PNG, exit\n"
           "  --frames N            frames to render before the screenshot (default 120)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --help                this text\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "inspect") {
        if (args.size() != 2) {
            r.error = "inspect takes exactly one FILE";
            return r;
        }
        o.command = Options::Command::Inspect;
        o.inspectFile = args[1];
        return r;
    }
    if (!args.empty() && args[0] == "tricks") {
        o.command = Options::Command::Tricks;
        i = 1;
    }

    using Handler = std::function<bool(const std::string&)>;
    auto intIn = [&r](const char* flag, long long lo, long long hi, auto store) {
        return [&r, flag, lo, hi, store](const std::string& v) {
            long long n = 0;
            if (!parseInt(v, n) || n < lo || n > hi) {
                r.error = std::string(flag) + ": expected a whole number from " +
                          std::to_string(lo) + " to " + std::to_string(hi) + ", got '" + v + "'";
                return false;
            }
            store(n);
            return true;
        };
    };
    const std::map<std::string, Handler> withValue = {
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty() || (r.error = "--data-dir: empty path", false);
         }},
        {"--seed",
         intIn("--seed", 0, 4294967295LL, [&](long long n) { o.seed = static_cast<unsigned>(n); })},
        {"--bot",
         [&](const std::string& v) {
             o.bot = v;
             return true;
         }},
        {"--props", intIn("--props", 1, 14, [&](long long n) { o.props = static_cast<int>(n); })},
        {"--prop",
         [&](const std::string& v) {
             if (v != "ball" && v != "ring" && v != "club") {
                 r.error = "--prop: expected ball, ring or club, got '" + v + "'";
                 return false;
             }
             o.prop = v;
             return true;
         }},
        {"--seconds",
         [&](const std::string& v) {
             double d = 0;
             if (!parseDouble(v, d) || d <= 0) {
                 r.error = "--seconds: expected a positive number, got '" + v + "'";
                 return false;
             }
             o.seconds = d;
             return true;
         }},
        {"--time-scale",
         [&](const std::string& v) {
             double d = 0;
             if (!parseDouble(v, d) || d < 0.1 || d > 1.0) {
                 r.error = "--time-scale: expected a number from 0.1 to 1, got '" + v + "'";
                 return false;
             }
             o.timeScale = static_cast<float>(d);
             return true;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty() || (r.error = "--screenshot: empty path", false);
         }},
        {"--frames",
         intIn("--frames", 1, 100000, [&](long long n) { o.frames = static_cast<int>(n); })},
        {"--size",
         [&](const std::string& v) {
             const auto x = v.find('x');
             long long w = 0, h = 0;
             if (x == std::string::npos || !parseInt(v.substr(0, x), w) ||
                 !parseInt(v.substr(x + 1), h) || w < 160 || h < 160 || w > 8192 || h > 8192) {
                 r.error = "--size: expected WIDTHxHEIGHT between 160 and 8192, got '" + v + "'";
                 return false;
             }
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             return true;
         }},
        {"--challenge-target",
         intIn("--challenge-target", 1, 1000000,
               [&](long long n) { o.challengeTarget = static_cast<int>(n); })},
    };
    const std::map<std::string, std::function<void()>> switches = {
        {"--headless", [&] { o.headless = true; }},
        {"--report", [&] { o.report = true; }},
        {"--balance", [&] { o.balance = true; }},
        {"--help", [&] { o.command = Options::Command::Help; }},
    };

    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto s = switches.find(a); s != switches.end()) {
            s->second();
            continue;
        }
        auto w = withValue.find(a);
        if (w == withValue.end()) {
            r.error = "unknown argument '" + a + "'";
            return r;
        }
        if (i + 1 >= args.size()) {
            r.error = a + ": missing value";
            return r;
        }
        if (!w->second(args[++i])) return r;
    }
    if (o.command == Options::Command::Tricks && o.challengeTarget && o.challengeTarget < 1) {
        r.error = "--challenge-target: must be positive";
    }
    return r;
}

}  // namespace app
