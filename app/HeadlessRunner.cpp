#include "app/HeadlessRunner.h"

#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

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
        std::printf("{\"seconds\": %.3f, \"frames\": %ld}\n", scene.time().time(), scene.time().frameCount());
    }
    return 0;
}

}  // namespace app
