#include "app/ServeCommand.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "engine/services/ServicesServer.h"

namespace app {

int ServeCommand::run(const Options& options) {
    // The server's threads inherit the mask, so only the waiter below hears the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::services::ServicesServer server;
    std::string error;
    if (!server.open(options.serveDb, &error)) {
        std::fprintf(stderr, "jugglestage: serve: cannot open %s: %s\n", options.serveDb.c_str(),
                     error.c_str());
        return 1;
    }
    const int port = server.bind(options.serveHost, options.servePort);
    if (port < 0) {
        std::fprintf(stderr, "jugglestage: serve: cannot listen on %s:%d\n",
                     options.serveHost.c_str(), options.servePort);
        return 1;
    }
    std::printf("jugglestage: serving game services on %s:%d\n", options.serveHost.c_str(), port);
    std::fflush(stdout);
    std::thread waiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    const bool served = server.run();
    // A failed run ends the waiter the way a signal would.
    if (!served) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return served ? 0 : 1;
}

}  // namespace app
