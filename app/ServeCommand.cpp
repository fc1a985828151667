/*
 * Runs the game-services server until SIGINT or SIGTERM, or only checks its database when asked.
 * The signals are blocked first, then the database, certificate, origins and port are set up, and
 * the waiter thread starts only after the last early return. The main thread stays in the server's
 * run while the waiter sleeps in sigwait; a signal makes the waiter stop the server, and it is
 * joined before the exit code is returned.
 */
#include "app/ServeCommand.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/services/ServicesServer.h"
#include "engine/services/ServicesStore.h"
#include "game/AchievementHandler.h"
#include "services/GPGSHandler.h"

namespace app {
namespace {

// The leaderboards and achievements this game reports, and nothing else.
engine::services::ServicesCatalogue gameCatalogue() {
    engine::services::ServicesCatalogue c;
    c.leaderboards.insert(game::GPGSHandler::leaderBoards.begin(),
                          game::GPGSHandler::leaderBoards.end());
    c.achievements.insert(game::GPGSHandler::achievements.begin(),
                          game::GPGSHandler::achievements.end());
    for (const std::string& id : game::AchievementHandler::allAchievements())
        c.achievements.insert(id);
    return c;
}

// The operator's full check, which a running server's health leaves out for being slow.
int checkDatabase(const std::string& path) {
    engine::services::ServicesStore store;
    std::string error;
    if (!store.open(path, &error)) {
        std::fprintf(stderr, "jugglestage: serve: cannot open %s: %s\n", path.c_str(),
                     error.c_str());
        return 1;
    }
    if (!store.integrityOk()) {
        std::fprintf(stderr, "jugglestage: serve: %s fails its integrity check\n", path.c_str());
        return 1;
    }
    std::string why;
    if (!store.writable(static_cast<std::int64_t>(std::time(nullptr)), &why)) {
        std::fprintf(stderr, "jugglestage: serve: %s is sound but cannot be written: %s\n",
                     path.c_str(), why.c_str());
        return 1;
    }
    std::printf("jugglestage: serve: %s is sound\n", path.c_str());
    return 0;
}

}  // namespace

int ServeCommand::run(const Options& options) {
    if (options.serveCheck) return checkDatabase(options.serveDb);
    // The server's threads inherit the mask, so only the waiter below hears the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A blocked signal stays pending, so one that arrives during the set-up is not lost: sigwait
    // takes it as soon as the waiter starts.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::services::ServicesServer server(gameCatalogue());
    std::string error;
    if (!server.open(options.serveDb, &error)) {
        std::fprintf(stderr, "jugglestage: serve: cannot open %s: %s\n", options.serveDb.c_str(),
                     error.c_str());
        return 1;
    }
    if (!options.serveCert.empty() && !server.useTls(options.serveCert, options.serveKey, &error)) {
        std::fprintf(stderr, "jugglestage: serve: %s\n", error.c_str());
        return 1;
    }
    server.allowOrigins(options.serveOrigins);
    // A store that cannot be written is only reported here and the server still starts, whereas
    // checkDatabase fails on it.
    server.withStore([&](engine::services::ServicesStore& store) {
        std::string why;
        if (!store.writable(static_cast<std::int64_t>(std::time(nullptr)), &why))
            std::fprintf(stderr, "jugglestage: serve: %s cannot be written: %s\n",
                         options.serveDb.c_str(), why.c_str());
    });
    const int port = server.bind(options.serveHost, options.servePort);
    if (port < 0) {
        std::fprintf(stderr, "jugglestage: serve: cannot listen on %s:%d\n",
                     options.serveHost.c_str(), options.servePort);
        return 1;
    }
    std::printf("jugglestage: serving game services on %s://%s:%d\n",
                options.serveCert.empty() ? "http" : "https", options.serveHost.c_str(), port);
    // run blocks from here on, and stdout is fully buffered when it is not a terminal, so without
    // the flush a log or parent process would not see the line while the server runs.
    std::fflush(stdout);
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    const bool served = server.run();
    // A failed run ends the waiter the way a signal would.
    if (!served) pthread_kill(waiter.native_handle(), SIGTERM);
    // Destroying a std::thread that is still joinable terminates the program. The join returns
    // once the waiter has taken a signal and called stop.
    waiter.join();
    return served ? 0 : 1;
}

}  // namespace app
