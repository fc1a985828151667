/*
 * Checks how real frame lengths turn into game time, fixed steps and scheduled calls. runReal
 * feeds a scene evenly spaced frames from a virtual clock, so no result depends on how fast the
 * test machine runs. Scheduled calls belong to an owner component, and their delays count in
 * scaled game time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::Scene;

struct StepCounter : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

// Stands in for physics by logging each fixed step, so the order against scheduled calls can be
// read from one list.
struct Journal : engine::SceneSystem {
    std::vector<std::string>* out;
    explicit Journal(std::vector<std::string>* o) : out(o) {}
    void fixedStep(float) override { out->push_back("physics"); }
};

// Does nothing; it only serves as the owner that scheduled calls are tied to.
struct Plain : Component {};

// Runs `seconds` of real time at 60 frames per second on a virtual clock.
void runReal(Scene& scene, double seconds) {
    engine::VirtualClock clock;
    double last = 0;
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under 114 for 1.9 s
    // still gives 114 frames.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
        clock.advance(1.0 / 60.0);
        scene.frame(clock.now() - last);
        last = clock.now();
    }
}

TEST(Time, FiftyFixedStepsPerRealSecondAtEveryTimeScale) {
    for (float scale : {1.0f, 0.5f, 0.25f}) {
        Scene scene;
        scene.time().setTimeScale(scale);
        // The step shrinks with the scale, so the count stays the same: at 0.25, ten real seconds
        // are 2.5 game seconds, and 2.5 / 0.005 = 500.
        scene.time().setFixedDeltaTime(0.02f * scale);
        auto& c = scene.createNode("n").addComponent<StepCounter>();
        runReal(scene, 10.0);
        EXPECT_EQ(c.steps, 500) << "time scale " << scale;
        EXPECT_NEAR(scene.time().time(), 10.0 * scale, 1e-6);
        EXPECT_NEAR(scene.time().realtimeSinceStartup(), 10.0, 1e-6);
    }
}

TEST(Time, LongStallIsCutToMaximumFrame) {
    Scene scene;
    scene.frame(5.0);
    EXPECT_FLOAT_EQ(scene.time().deltaTime(), scene.time().maximumDeltaTime());
    EXPECT_NEAR(scene.time().realtimeSinceStartup(), 5.0, 1e-9)
        << "real time still counts the stall";
}

TEST(Scheduler, DelayedCallsRunInGameTimeAndCancelledOnesNever) {
    Scene scene;
    scene.time().setTimeScale(0.5f);
    auto& owner = scene.createNode("n").addComponent<Plain>();
    std::vector<std::string> ran;
    scene.scheduler().invoke(owner, 1.0, [&] { ran.push_back("one game second"); });
    const auto cancelled =
        scene.scheduler().invoke(owner, 0.5, [&] { ran.push_back("cancelled"); });
    scene.scheduler().cancel(cancelled);
    runReal(scene, 1.9);
    EXPECT_TRUE(ran.empty()) << "1.9 real seconds at half speed is under one game second";
    // In total 2.1 real seconds at half speed make 1.05 game seconds, just past the delay.
    runReal(scene, 0.2);
    EXPECT_EQ(ran, std::vector<std::string>{"one game second"});

    scene.scheduler().invoke(owner, 0.1, [&] { ran.push_back("after cancelAll"); });
    scene.scheduler().cancelAll(owner);
    runReal(scene, 1.0);
    // The last run covered 0.5 game seconds, well beyond the 0.1 delay, so a surviving call would
    // have shown.
    EXPECT_EQ(ran.size(), 1u);
}

TEST(Scheduler, CallsOfADestroyedOwnerAreDropped) {
    Scene scene;
    auto& node = scene.createNode("n");
    auto& owner = node.addComponent<Plain>();
    bool ran = false;
    scene.scheduler().invoke(owner, 0.1, [&] { ran = true; });
    scene.destroy(node);
    // The owner goes at the end of the first frame, long before the 0.1 s delay is over.
    runReal(scene, 1.0);
    EXPECT_FALSE(ran);
}

TEST(Scheduler, NextStepContinuationRunsBeforeThatStepsPhysics) {
    std::vector<std::string> order;
    Scene scene;
    scene.addSystem(std::make_unique<Journal>(&order));
    auto& owner = scene.createNode("n").addComponent<Plain>();
    scene.frame(0.02);
    ASSERT_EQ(order, std::vector<std::string>{"physics"});
    order.clear();
    scene.scheduler().nextFixedStep(owner, [&] { order.push_back("continuation"); });
    scene.frame(0.02);
    scene.frame(0.02);
    // The continuation runs once: the second frame logs physics alone.
    EXPECT_EQ(order, (std::vector<std::string>{"continuation", "physics", "physics"}));
}

}  // namespace
