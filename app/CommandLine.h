#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for. Parsing never exits: the caller prints and exits.
struct Options {
    enum class Command { Play, Inspect, Tricks, Siteswap, Serve, Replay, Help };
    Command command = Command::Play;

    bool headless = false;
    std::string dataDir;  // empty: the default data folder
    std::optional<unsigned> seed;
    std::string bot;                // autoplayer pattern, empty for none
    int props = 3;                  // 1..14
    std::string prop = "ball";      // ball, ring or club
    bool propsChosen = false;       // --props or --prop given: wins over the saved choice
    std::optional<double> seconds;  // game seconds before the run stops
    float timeScale = 1.0f;
    int frameRate = 60;     // frames per second of the headless virtual clock
    bool practice = false;  // the window opens straight into a practice act
    bool report = false;
    bool balance = false;       // practice on the ball
    std::string language;       // interface language by name, empty for the stored one
    bool testPatterns = false;  // --test-patterns: the pattern menu's self-test
    std::string screen;         // a screen or dialog to open directly, empty for none
    std::string pattern;        // --pattern NAME: a demonstration to start
    int character = 1;          // the character on show, 1-based
    bool face = false;          // the customisation screen's face close-up
    int config = -1;         // --config N: the practice settings' configuration entry for this run
    std::string screenshot;  // PNG to write, empty for none
    int frames = 120;        // frames rendered before the screenshot
    bool framesChosen = false;       // --frames given
    std::string replayFile;          // replay FILE
    std::string animation;           // replay FILE --animation OUT.gif
    bool why = false;                // replay FILE --why: what made the drop
    int width = 1280, height = 720;  // window size

    std::string services;  // game-services server address, empty for the local store
    std::string player;    // the account to sign in with, empty for the default

    std::string inspectFile;                // inspect FILE
    std::string siteswap;                   // siteswap PATTERN
    int servePort = -1;                     // serve --port P (0: any free port)
    std::string serveDb;                    // serve --db FILE
    std::string serveHost = "127.0.0.1";    // serve --host H
    std::string serveCert, serveKey;        // serve --cert FILE --key FILE: HTTPS
    bool serveCheck = false;                // serve --check: the full integrity check, then exit
    std::vector<std::string> serveOrigins;  // serve --allow-origin: pages that may call it
    std::string servicesCa;                 // --ca FILE: the certificate authority of --services
    std::optional<int> challengeTarget;     // tricks --challenge-target C
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
