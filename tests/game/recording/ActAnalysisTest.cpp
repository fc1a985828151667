#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/ActAnalysis.h"

namespace game {
namespace {

using Throw = ActAnalysis::Throw;
using Timing = ActAnalysis::Timing;

// A cascade's throws: hands taking turns every half second, each to the other hand, 2.5 m up.
std::vector<Throw> cascade(int count) {
    std::vector<Throw> throws;
    for (int i = 0; i < count; ++i) {
        Throw t;
        t.seconds = 1.0 + 0.5 * i;
        t.left = i % 2 == 1;
        t.toLeft = !t.left;
        t.apex = 2.5f;
        throws.push_back(t);
    }
    return throws;
}

// What the line says for the throw that put the fallen prop on its way, one case per cause;
// the timeline's marks are the same timings.
TEST(ActAnalysisTest, NamesWhatWentWrongWithTheThrow) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<Throw>&);
        bool collided;
        const char* says;
        Timing timing;
    };
    const std::vector<Case> cases = {
        {"on the beat", [](std::vector<Throw>&) {}, false,
         "Throw 7 (right hand to left): on the beat", Timing::ON_BEAT},
        {"late", [](std::vector<Throw>& t) { t[6].seconds += 0.2; }, false,
         "Throw 7 (right hand to left): thrown 0.20 s late against the beat", Timing::LATE},
        {"early", [](std::vector<Throw>& t) { t[6].seconds -= 0.15; }, false,
         "Throw 7 (right hand to left): thrown 0.15 s early against the beat", Timing::EARLY},
        {"too low", [](std::vector<Throw>& t) { t[6].apex = 1.9f; }, false,
         "Throw 7 (right hand to left): thrown too low", Timing::ON_BEAT},
        {"the wrong hand",
         [](std::vector<Throw>& t) {
             t[6].left = true;
             t[6].toLeft = false;
         },
         false, "Throw 7 (left hand to right): thrown by the wrong hand", Timing::ON_BEAT},
        {"a knock", [](std::vector<Throw>&) {}, true,
         "Throw 7 (right hand to left): knocked in the air", Timing::ON_BEAT},
    };
    for (const Case& c : cases) {
        std::vector<Throw> throws = cascade(12);
        c.spoil(throws);
        const double beat = ActAnalysis::timeThrows(throws);
        EXPECT_NEAR(beat, 0.5, 1e-9) << c.what;
        EXPECT_EQ(throws[6].timing, c.timing) << c.what;
        EXPECT_EQ(throws[0].timing, Timing::FIRST) << c.what;
        const std::string line = ActAnalysis::describe(throws, 6, c.collided);
        EXPECT_EQ(line.rfind(c.says, 0), 0u) << c.what << ": " << line;
    }
}

}  // namespace
}  // namespace game
