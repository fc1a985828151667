#include "app/HeadlessRunner.h"

#include <cstdio>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "tricks/TrickHandler.h"

namespace app {

int runHeadless(const Options& options) {
    engine::Scene scene;
    engine::VirtualClock clock;
    scene.time().setTimeScale(options.timeScale);
    scene.time().setFixedDeltaTime(0.02f * options.timeScale);
    const double seconds = options.seconds.value_or(10.0);
    constexpr double frame = 1.0 / 60.0;
    double last = clock.now();
    while (scene.time().time() + 1e-9 < seconds) {
        clock.advance(frame);
        scene.frame(clock.now() - last);
        last = clock.now();
    }
    if (options.report) {
        // The recognizer switches its own object off, so look among inactive ones too.
        const auto* tricks = scene.findComponent<game::TrickHandler>(true);
        const std::string counters = tricks ? tricks->countersJson() : "{}";
        std::printf("{\"seconds\": %.3f, \"frames\": %ld, \"tricks\": %s, \"streak\": %d}\n",
                    scene.time().time(), scene.time().frameCount(), counters.c_str(),
                    tricks ? tricks->getCurrentStreak() : 0);
    }
    return 0;
}

}  // namespace app
