#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace engine::services {

class ServicesStore;

// What a public server allows one connection, one client address and one player. The
// defaults suit a server on the open internet; tests and benchmarks lower or raise them.
struct ServicesLimits {
    // The HTTP layer.
    unsigned connections = 1024;           // open at once, in total
    unsigned connectionsPerAddress = 32;   // open at once from one client address
    unsigned requestSeconds = 10;          // a whole request, headers and body, and on a kept-alive
                                           // connection the wait before it
    unsigned requestsPerConnection = 100;  // then the connection is closed
    unsigned threads = 4;
    // Accounts, per client address.
    unsigned accountsPerAddressPerHour = 10;
    unsigned signInsPerAddressPerMinute = 30;
    // Quotas, per player.
    unsigned eventsPerPlayerPerHour = 600;
    unsigned savedGamesPerPlayer = 8;
};

// The game's own leaderboards and achievements and the largest score a run can make. An
// empty set lets any well-formed name through (tests of the wire alone).
struct ServicesCatalogue {
    std::set<std::string> leaderboards;
    std::set<std::string> achievements;
    std::int64_t maxScore = std::numeric_limits<std::int32_t>::max();
};

struct ServicesRequest {
    std::string method;         // "GET", "POST", ...
    std::string path;           // "/v1/score"
    std::string authorization;  // the header's value, empty when there is none
    std::string clientAddress;  // numeric, for the limits per address
    std::string body;
};

struct ServicesReply {
    int status = 200;
    std::string body;  // JSON
};

// Routing and checking of the services' requests, apart from the HTTP layer that carries
// them: every request is validated member by member, then served from the store under one
// lock. A refused request gets a 4xx and changes nothing.
class ServicesRouter {
  public:
    ServicesRouter(ServicesStore& store, ServicesCatalogue catalogue, ServicesLimits limits);
    ~ServicesRouter();
    ServicesRouter(const ServicesRouter&) = delete;
    ServicesRouter& operator=(const ServicesRouter&) = delete;

    ServicesReply handle(const ServicesRequest& request);
    // Probes whether the store takes a change; "/v1/health" answers from the last probe
    // (the first health check probes itself).
    void refreshHealth();
    // Runs f on the store with no request in between (tests, checks).
    void withStore(const std::function<void(ServicesStore&)>& f);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::services
