#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine::services {

class ServicesStore;

// The game services over HTTP/JSON with a SQLite database behind them (`jugglestage
// serve`). A player signs in with their name and secret key and gets a fresh random
// token; every other request carries it ("Authorization: Bearer TOKEN") and acts on that
// player's own data only. Bodies are size-limited and checked member by member; a bad
// request gets a 4xx answer and changes nothing.
class ServicesServer {
  public:
    ServicesServer();
    ~ServicesServer();
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    bool open(const std::string& databasePath, std::string* error = nullptr);
    // Binds host:port (0 picks a free port); the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns false when it could not serve.
    bool run();
    // Serves on a thread of its own (tests).
    void start();
    void stop();
    // Runs f on the store with no request in between (tests, checks).
    void withStore(const std::function<void(ServicesStore&)>& f);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::services
