/*
 * Checks how app::parseCommandLine turns a list of arguments into a result that holds an error
 * text and an options record. An empty error marks an accepted list, and a refused one must carry
 * a message. The first test sets the game's own flags together and probes a few defaults, the
 * second walks a table of refused lists, and the third covers inspect, tricks and serve. Many
 * refused rows sit just beside an accepted list in another test, so the two together pin down a
 * rule.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

using app::parseCommandLine;

TEST(CommandLine, ParsesEveryFlag) {
    // The list starts directly with a flag: no program name is passed, so a caller holding argv
    // has to drop its first entry.
    const auto r =
        parseCommandLine({"--headless",   "--data-dir",   "/tmp/x",    "--seed",       "42",
                          "--bot",        "cascade",      "--props",   "14",           "--prop",
                          "club",         "--seconds",    "2.5",       "--time-scale", "0.5",
                          "--report",     "--screenshot", "a.png",     "--frames",     "9",
                          "--size",       "720x1280",     "--balance", "--language",   "Hungarian",
                          "--frame-rate", "144",          "--practice"});
    // Stops here when the list is refused, as the checks below would then only repeat that one
    // failure.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.bot, "cascade");
    EXPECT_EQ(o.props, 14);
    EXPECT_EQ(o.prop, "club");
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_FLOAT_EQ(o.timeScale, 0.5f);
    EXPECT_TRUE(o.report);
    EXPECT_TRUE(o.balance);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 9);
    // Width comes first: 720x1280 gives 720 wide and 1280 high.
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.language, "Hungarian");
    EXPECT_EQ(o.frameRate, 144);
    // Parsed again without the flag to show the default of 60, so the 144 above can only come from
    // the argument.
    EXPECT_EQ(parseCommandLine({"--headless"}).options.frameRate, 60);
    EXPECT_TRUE(o.practice);
    EXPECT_EQ(parseCommandLine({"-h"}).options.command, app::Options::Command::Help);
    EXPECT_EQ(parseCommandLine({"--config", "2"}).options.config, 2);
    // -1 stands for no configuration chosen. It can't be typed: the table below refuses --config
    // -1.
    EXPECT_EQ(parseCommandLine({}).options.config, -1);
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
    // Several rows mark an edge: 14 props pass above while 0 and 15 fail here, and 3x fails
    // although it begins with a valid number. Others lack a partner, such as serve with only a
    // port or only a database, or a certificate without its key.
    const std::vector<std::vector<std::string>> bad = {
        {"--props", "0"},
        {"--props", "15"},
        {"--props", "3x"},
        {"--prop", "knife"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--time-scale", "2"},
        {"--frame-rate", "0"},
        {"--frame-rate", "2.5"},
        {"--seed", "-5"},
        {"--frames"},
        {"--wat"},
        {"--size", "10x10"},
        {"--language", "Klingon"},
        {"--language", "english"},
        {"--config", "-1"},
        {"--config", "31"},
        {"--config", "two"},
        {"inspect"},
        {"tricks", "--props", "99"},
        {"tricks"},
        {"tricks", "--challenge-target", "5"},
        {"serve", "--port", "7000"},
        {"serve", "--db", "s.db"},
        {"serve", "--port", "7000", "--db", "s.db", "--cert", "c.pem"},
        {"--check", "--db", "s.db"},
        {"--services", "http://127.0.0.1:7000", "--ca", "ca.pem"},
        {"--services", "ftp://127.0.0.1:7000"},
        {"serve", "--port", "0", "--db", "s.db", "--allow-origin", "https://a.org/page"},
        {"serve", "--port", "0", "--db", "s.db", "--allow-origin", "https://a.org,"},
        {"--allow-origin", "https://a.org"},
    };
    for (const auto& args : bad) {
        const auto r = parseCommandLine(args);
        // args[0] names the failing row, so a row needs at least one argument.
        EXPECT_NE(r.error, "") << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLine, SubcommandsTakeTheirOwnArguments) {
    auto r = parseCommandLine({"inspect", "save.dat"});
    EXPECT_EQ(r.options.command, app::Options::Command::Inspect);
    EXPECT_EQ(r.options.inspectFile, "save.dat");
    r = parseCommandLine({"tricks", "--props", "5", "--challenge-target", "10"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.command, app::Options::Command::Tricks);
    EXPECT_EQ(r.options.props, 5);
    EXPECT_EQ(r.options.challengeTarget, 10);
    r = parseCommandLine({"serve", "--port", "0", "--db", "s.db"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.serveHost, "127.0.0.1");  // the loopback unless the operator says
    // With --check the port may be left out; the same list without it is refused in the table
    // above.
    r = parseCommandLine({"serve", "--check", "--db", "s.db"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.serveCheck);
    r = parseCommandLine({"serve", "--port", "7443", "--db", "s.db", "--host", "0.0.0.0", "--cert",
                          "c.pem", "--key", "k.pem"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.serveCert, "c.pem");
    EXPECT_EQ(r.options.serveKey, "k.pem");
    r = parseCommandLine({"serve", "--port", "0", "--db", "s.db", "--allow-origin",
                          "https://a.org,http://127.0.0.1:8080"});
    ASSERT_EQ(r.error, "");
    // The value is split at the comma, keeping the order and each origin's port.
    EXPECT_EQ(r.options.serveOrigins,
              (std::vector<std::string>{"https://a.org", "http://127.0.0.1:8080"}));
    // --ca goes with an https address; the table refuses it beside an http one.
    r = parseCommandLine({"--services", "https://127.0.0.1:7443", "--ca", "ca.pem"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.servicesCa, "ca.pem");
}

}  // namespace
