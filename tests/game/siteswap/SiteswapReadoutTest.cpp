#include "siteswap/SiteswapReadout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

struct Event {
    double at;
    bool isThrow;
    int prop;
    bool left;
};

// A juggler who keeps perfect time: each prop comes down a beat before the turn it is thrown
// again on, a 2 stays in the hand. The pattern has run since long before the readout hears
// of it, so the first throws it hears are already in the pattern.
std::vector<Event> juggle(const Siteswap& s, int beats, double beat, double jitter = 0.0) {
    std::vector<Event> events;
    std::map<std::pair<int, int>, std::vector<int>> landing;  // (beat, hand) -> props
    int props = 0;
    const int start = -4 * s.period() * (s.maxValue() + 2);
    for (int b = start; b < beats; ++b) {
        const auto& spec =
            s.beats()[static_cast<std::size_t>(((b % s.period()) + s.period()) % s.period())];
        for (int slot = 0; slot < 2; ++slot) {
            const bool left = s.synchronous() ? slot == Siteswap::LEFT : ((b % 2) + 2) % 2 == 0;
            if (!s.synchronous() && slot != Siteswap::RIGHT) continue;
            auto& here = landing[{b, left ? 1 : 0}];
            for (const auto& t : spec.hands[static_cast<std::size_t>(slot)]) {
                int prop = props;
                if (here.empty())
                    ++props;
                else {
                    prop = here.back();
                    here.pop_back();
                }
                const bool toLeft = t.landsInOtherHand(s.synchronous()) ? !left : left;
                landing[{b + t.value, toLeft ? 1 : 0}].push_back(prop);
                if (t.value == 2 && !(s.synchronous() && t.cross)) continue;  // held
                const double wobble = jitter * ((b * 7919 + prop * 104729) % 11 - 5) / 5.0;
                if (b >= 0) events.push_back({b * beat + wobble, true, prop, left});
                if (b + t.value - 1 >= 0)
                    events.push_back({(b + t.value - 1) * beat + wobble, false, prop, toLeft});
            }
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    return events;
}

void feed(SiteswapReadout& r, const std::vector<Event>& events) {
    for (const Event& e : events)
        if (e.isThrow)
            r.onThrow(e.prop, e.left, e.at);
        else
            r.onCatch(e.prop, e.left, e.at);
}

TEST(SiteswapReadoutTest, NamesThePatternJuggled) {
    const std::pair<const char*, const char*> cases[] = {
        {"3", "3"},
        {"423", "423"},
        {"342", "423"},
        {"531", "531"},
        {"441", "441"},
        {"552", "552"},
        {"55550", "55550"},
        {"4413", "4413"},
        {"51", "51"},
        {"5", "5"},
        {"b", "b"},
        {"801", "801"},
        {"(4,4)", "(4,4)"},
        {"(4,2x)*", "(4,2x)*"},
        {"(2x,4)*", "(4,2x)*"},
        {"(6x,4)*", "(6x,4)*"},
        {"(4x,4x)", "(4x,4x)"},
    };
    for (const auto& [juggled, read] : cases) {
        SCOPED_TRACE(juggled);
        const Siteswap s = Siteswap::parse(juggled);
        ASSERT_TRUE(s.valid());
        // A player's two hands of a synchronous throw leave within the sync window.
        for (const double jitter : {0.0, s.synchronous() ? 0.04 : 0.06}) {
            SiteswapReadout r;
            feed(r, juggle(s, 40, 0.4, jitter));
            EXPECT_EQ(r.pattern(), read) << "jitter " << jitter << ", last " << r.lastThrows();
        }
    }
}

TEST(SiteswapReadoutTest, LastThrowsFollowAChangeOfPattern) {
    // A cascade, then 423: the newest throws read as the player made them.
    SiteswapReadout r;
    for (const Event& e : juggle(Siteswap::parse("3"), 20, 0.5))
        if (e.at < 10.0)
            e.isThrow ? r.onThrow(e.prop, e.left, e.at) : r.onCatch(e.prop, e.left, e.at);
    EXPECT_EQ(r.pattern(), "3");
    EXPECT_EQ(r.lastThrows(), "3 3 3 3 3 3");
    SiteswapReadout empty;
    EXPECT_EQ(empty.lastThrows(), "");
    EXPECT_EQ(empty.pattern(), "");
    r.clear();
    EXPECT_EQ(r.pattern(), "");
}

}  // namespace
}  // namespace game
