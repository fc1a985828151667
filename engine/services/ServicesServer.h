#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ServicesRouter.h"

namespace engine::services {

class ServicesStore;

// The game services over HTTP/JSON with a SQLite database behind them (`jugglestage
// serve`). A player signs in with their name and secret key and gets a fresh random
// token; every other request carries it ("Authorization: Bearer TOKEN") and acts on that
// player's own data only. The HTTP layer is event-driven: a slow or silent client holds
// one connection and no thread, each request must arrive whole within the limit's time,
// and a body larger than the limit is refused from its Content-Length before it is read.
class ServicesServer {
  public:
    explicit ServicesServer(ServicesCatalogue catalogue = {}, ServicesLimits limits = {});
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    bool open(const std::string& databasePath, std::string* error = nullptr);
    // Serves HTTPS with the certificate chain and private key of these PEM files.
    bool useTls(const std::string& certFile, const std::string& keyFile,
                std::string* error = nullptr);
    // Pages from these origins ("https://example.org") may call the services from a
    // browser: their requests are answered with CORS headers, their preflights allowed.
    void allowOrigins(std::vector<std::string> origins);
    // Binds host:port (0 picks a free port); the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when it could not serve.
    bool run();
    // Serves on threads of its own (tests); false when it could not.
    bool start();
    void stop();
    // Runs f on the store with no request in between (tests, checks).
    void withStore(const std::function<void(ServicesStore&)>& f);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::services
