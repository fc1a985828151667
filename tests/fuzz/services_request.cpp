// One request to the game-services router, from outside: the first line is the method and
// path, the second the Authorization header, the rest the body. Whatever it is, the answer
// is a status the server may give and a JSON body, and a refused request changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/services/ServicesRouter.h"
#include "engine/services/ServicesStore.h"

namespace {

using namespace engine::services;

struct Server {
    ServicesStore store;
    std::unique_ptr<ServicesRouter> router;
    std::string token;
    Server() {
        FUZZ_CHECK(store.open(":memory:"));
        ServicesCatalogue catalogue;
        catalogue.leaderboards = {"lb_props_3", "lb_props_5"};
        catalogue.achievements = {"ach_props_3"};
        router = std::make_unique<ServicesRouter>(store, catalogue, ServicesLimits{});
        // A signed-in player, so that inputs reach past the token check too.
        const ServicesReply r =
            router->handle({"POST", "/v1/signin", "", "127.0.0.1",
                            R"({"player":"Ann","key":"00112233445566778899AABBCCDDEEFF"})"});
        FUZZ_CHECK(r.status == 200);
        token = nlohmann::json::parse(r.body)["token"].get<std::string>();
    }
};

std::string_view line(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view first = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    static Server server;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view start = line(rest);
    const std::size_t space = start.find(' ');
    ServicesRequest request;
    request.method = std::string(start.substr(0, space));
    request.path = space == std::string_view::npos ? "" : std::string(start.substr(space + 1));
    request.authorization = std::string(line(rest));
    // "TOKEN" stands for the signed-in player's token, so the seeds stay valid across runs.
    if (request.authorization == "Bearer TOKEN") request.authorization = "Bearer " + server.token;
    request.clientAddress = "127.0.0.1";
    request.body = std::string(rest);
    const std::int64_t players = server.store.rowCount("players");
    const ServicesReply reply = server.router->handle(request);
    FUZZ_CHECK(reply.status == 200 || (reply.status >= 400 && reply.status < 600));
    FUZZ_CHECK(!nlohmann::json::parse(reply.body, nullptr, false).is_discarded());
    if (reply.status >= 400) FUZZ_CHECK(server.store.rowCount("players") == players);
    return 0;
}
