/*
 * Parses a siteswap pattern and turns it into one compact JSON object. Both public methods build
 * it with the same helper, which stops at the error for an invalid pattern; run() also writes that
 * error to the error stream and picks the exit code.
 */
#include "app/SiteswapCommand.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "siteswap/Siteswap.h"
#include "siteswap/SiteswapNames.h"
#include "siteswap/SiteswapStates.h"
#include "tricks/TrickHandler.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Null stands for no transition. The caller looks one up even for a synchronous pattern, and the
// result is dropped here.
Json transition(const game::Siteswap& s, const game::SiteswapStates::Transition& t) {
    if (s.synchronous() || !t.found) return nullptr;
    return t.text();
}

// Keys print in the order they are assigned, because Json is the ordered variant.
Json analysis(const game::Siteswap& s) {
    Json j;
    j["valid"] = s.valid();
    if (!s.valid()) {
        j["error"] = s.error();
        return j;
    }
    j["pattern"] = s.text();
    j["props"] = s.props();
    j["period"] = s.period();
    j["synchronous"] = s.synchronous();
    j["multiplex"] = s.hasMultiplex();
    j["highest"] = s.maxValue();
    if (s.synchronous()) {
        j["groundState"] = nullptr;
    } else {
        j["groundState"] = game::SiteswapStates::isGroundState(s);
    }
    j["getIn"] = transition(s, game::SiteswapStates::getIn(s));
    j["getOut"] = transition(s, game::SiteswapStates::getOut(s));
    const game::TrickType trick = game::SiteswapNames::trickOf(s);
    if (trick == game::TrickType::Undefined)
        j["name"] = nullptr;
    else
        j["name"] = std::string(game::TrickHandler::getTrick(trick));
    return j;
}

}  // namespace

std::string SiteswapCommand::analysisJson(const std::string& pattern) {
    // Invalid UTF-8 in a string comes out as the replacement character; the default handler would
    // throw.
    return analysis(game::Siteswap::parse(pattern))
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

int SiteswapCommand::run(const std::string& pattern, std::ostream& out, std::ostream& err) {
    const game::Siteswap s = game::Siteswap::parse(pattern);
    out << analysis(s).dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    if (s.valid()) return 0;
    err << "jugglestage: siteswap: " << s.error() << "\n";
    return 2;
}

}  // namespace app
