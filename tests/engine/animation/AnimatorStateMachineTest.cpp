/*
 * Checks the animator's state machine rather than its poses, so most clips have a length but no
 * tracks. Tests build a controller, step the animator by fixed amounts, and read the state names,
 * normalized times and hook calls. Behaviours and receivers write into a journal owned by the
 * test, which makes the order of calls comparable as a list. The event tests share a controller
 * whose single clip fires at its half-way point, and step it either directly or through scene
 * frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Scene.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationSystem;
using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;
using engine::AnimatorStateInfo;
using engine::Scene;
using engine::StateMachineBehaviour;
using Param = engine::AnimatorControllerParameterType;

// Gives a state a duration and a loop flag, which is what exit times and normalized times depend
// on.
std::shared_ptr<AnimationClip> clip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// Writes its hooks into a journal as "state:hook".
class JournalBehaviour : public StateMachineBehaviour {
  public:
    // The journal belongs to the test and must outlive the animator. The pointer arrives through
    // the extra arguments of addBehaviour.
    explicit JournalBehaviour(std::vector<std::string>* journal) : journal_(journal) {}
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override { add(s, "enter"); }
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { add(s, "update"); }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override { add(s, "exit"); }
    void onStateIK(Animator&, const AnimatorStateInfo& s, int) override { add(s, "ik"); }
    void onStateMove(Animator&, const AnimatorStateInfo& s, int) override { add(s, "move"); }

  private:
    void add(const AnimatorStateInfo& s, const char* hook) {
        journal_->push_back(s.name + ":" + hook);
    }
    std::vector<std::string>* journal_;
};

class StateMachineTest : public ::testing::Test {
  protected:
    // Each call makes its own node and animator, while the controller may be shared between
    // several of them.
    Animator& makeAnimator(std::shared_ptr<AnimatorController> controller) {
        auto& node = scene.createNode("Character");
        auto& animator = node.addComponent<Animator>();
        animator.setController(std::move(controller));
        return animator;
    }
    static void run(Animator& a, float seconds, float step = 0.1f) {
        // The small margin keeps rounding in the running sum from adding a step: 0.3 s at 0.1 is
        // exactly three steps, at 0, 0.1 and 0.2.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) a.step(step);
    }
    Scene scene;
};

TEST_F(StateMachineTest, TransitionWaitsForItsConditionAndItsExitTime) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Juggle", Param::Bool);
    const int base = c->addLayer("Base");
    const int wave = c->addState(base, "Wave", clip("wave", 1.0f, false));
    const int juggle = c->addState(base, "Juggle", clip("juggle", 1.0f, true));
    auto& t = c->addTransition(base, wave, juggle, 0.0f);
    t.conditions.push_back({AnimatorConditionMode::If, "Juggle"});
    // Condition and exit time must both be met; the test holds back first the one and then the
    // other.
    t.hasExitTime = true;
    t.exitTime = 0.75f;
    auto& animator = makeAnimator(c);

    // Past the exit time, but the condition is false.
    run(animator, 1.0f);
    EXPECT_TRUE(animator.isInState(0, "Wave"));

    // Puts the state back to its start. Otherwise the clip, already played to its end, would be
    // past the exit time at once.
    animator.play("Wave");
    animator.setBool("Juggle", true);
    // 0.7 is short of 0.75, so the true condition alone must not be enough. The next step reaches
    // 0.8 and may leave.
    run(animator, 0.7f);
    EXPECT_TRUE(animator.isInState(0, "Wave")) << "left before its exit time";
    run(animator, 0.1f);
    EXPECT_EQ(animator.getCurrentStateName(0), "Juggle");
}

TEST_F(StateMachineTest, ExitTimeBelowOneInALoopIsReachedOncePerPass) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Go", Param::Bool);
    const int base = c->addLayer("Base");
    const int idle = c->addState(base, "Idle", clip("idle", 1.0f, true));
    const int next = c->addState(base, "Next");
    auto& t = c->addTransition(base, idle, next, 0.0f);
    t.conditions.push_back({AnimatorConditionMode::If, "Go"});
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    auto& animator = makeAnimator(c);

    // The exit time counts as a moment in each pass, not as a threshold that stays met. Once 0.5
    // is missed, the next chance is at 1.5, so 1.4 must still be Idle.
    run(animator, 0.7f);  // the half-way point of the first pass went by with Go false
    animator.setBool("Go", true);
    run(animator, 0.7f);  // 1.4: the second pass's half-way point is still ahead
    EXPECT_TRUE(animator.isInState(0, "Idle"));
    run(animator, 0.2f);  // 1.6
    EXPECT_TRUE(animator.isInState(0, "Next"));
}

TEST_F(StateMachineTest, ConditionsOnEveryParameterType) {
    // One parameter, one condition and one expected answer per row. The rows where value and
    // threshold are equal pin down that Greater and Less are strict.
    struct Case {
        const char* name;
        Param type;
        AnimatorConditionMode mode;
        float threshold;
        float value;  // bools and ints as numbers
        bool fires;
    };
    const Case cases[] = {
        {"bool true", Param::Bool, AnimatorConditionMode::If, 0, 1, true},
        {"bool true, unset", Param::Bool, AnimatorConditionMode::If, 0, 0, false},
        {"bool false", Param::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
        {"bool false, set", Param::Bool, AnimatorConditionMode::IfNot, 0, 1, false},
        {"trigger", Param::Trigger, AnimatorConditionMode::If, 0, 1, true},
        {"trigger unset", Param::Trigger, AnimatorConditionMode::If, 0, 0, false},
        {"float greater", Param::Float, AnimatorConditionMode::Greater, 0.5f, 0.6f, true},
        {"float not greater", Param::Float, AnimatorConditionMode::Greater, 0.5f, 0.5f, false},
        {"float less", Param::Float, AnimatorConditionMode::Less, 0.5f, 0.4f, true},
        {"float not less", Param::Float, AnimatorConditionMode::Less, 0.5f, 0.5f, false},
        {"int equals", Param::Int, AnimatorConditionMode::Equals, 3, 3, true},
        {"int not equal", Param::Int, AnimatorConditionMode::Equals, 3, 4, false},
        {"int greater", Param::Int, AnimatorConditionMode::Greater, 3, 4, true},
        {"int not greater", Param::Int, AnimatorConditionMode::Greater, 3, 3, false},
        {"int less", Param::Int, AnimatorConditionMode::Less, 3, 2, true},
        {"int not less", Param::Int, AnimatorConditionMode::Less, 3, 3, false},
        {"int differs", Param::Int, AnimatorConditionMode::NotEqual, 3, 2, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = std::make_shared<AnimatorController>();
        c->addParameter("P", k.type);
        const int base = c->addLayer("Base");
        const int a = c->addState(base, "A");
        const int b = c->addState(base, "B");
        // The threshold is passed for every mode, but the bool and trigger rows leave it at 0 and
        // depend on the value alone.
        c->addTransition(base, a, b, 0.0f).conditions.push_back({k.mode, "P", k.threshold});
        auto& animator = makeAnimator(c);
        switch (k.type) {
            case Param::Bool:
                animator.setBool("P", k.value != 0);
                break;
            case Param::Trigger:
                // A trigger can only be set, not given a false value, so the unset row simply
                // leaves it alone.
                if (k.value != 0) animator.setTrigger("P");
                break;
            case Param::Float:
                animator.setFloat("P", k.value);
                break;
            case Param::Int:
                animator.setInteger("P", static_cast<int>(k.value));
                break;
        }
        // One step is enough, because the transition has neither a duration nor an exit time.
        animator.step(0.05f);
        EXPECT_EQ(animator.isInState(0, "B"), k.fires);
    }
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionItStarts) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Reset", Param::Trigger);
    const int base = c->addLayer("Base");
    const int idle = c->addState(base, "Idle", clip("idle", 1.0f, true));
    auto& any = c->addAnyStateTransition(base, idle, 0.0f);
    any.conditions.push_back({AnimatorConditionMode::If, "Reset"});
    // Idle is the only state, so the reset leads from Idle to itself; this flag permits that.
    any.canTransitionToSelf = true;
    std::vector<std::string> journal;
    c->addBehaviour<JournalBehaviour>(base, idle, &journal);
    auto& animator = makeAnimator(c);

    animator.step(0.1f);
    animator.setTrigger("Reset");
    // A trigger can be read like a bool, which lets the test see it pending and later used up.
    EXPECT_TRUE(animator.getBool("Reset"));
    // The run takes five steps, yet the trigger may start only one transition. A trigger that
    // stayed set would enter Idle again in later steps.
    run(animator, 0.5f);
    EXPECT_FALSE(animator.getBool("Reset"));
    // Two entries: the first into the default state, the second through the trigger.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Idle:enter"), 2);

    // A reset trigger starts nothing.
    animator.setTrigger("Reset");
    // Taken back before any step has seen it, so the count must stay at two.
    animator.resetTrigger("Reset");
    run(animator, 0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Idle:enter"), 2);
}

TEST_F(StateMachineTest, NamesAndTransitionFlagDuringABlend) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Win", Param::Bool);
    const int base = c->addLayer("Base");
    const int idle = c->addState(base, "Idle", clip("idle", 1.0f, true));
    const int win = c->addState(base, "Win", clip("win", 2.0f, false));
    c->addTransition(base, idle, win, 0.3f)
        .conditions.push_back({AnimatorConditionMode::If, "Win"});
    auto& animator = makeAnimator(c);

    EXPECT_EQ(animator.getCurrentStateName(0), "Idle") << "the default state, before any step";
    animator.step(0.1f);
    EXPECT_FALSE(animator.isInTransition(0));
    animator.setBool("Win", true);
    // This step starts the blend. Until it ends, the source remains the current state and the
    // destination is the next one.
    animator.step(0.1f);
    ASSERT_TRUE(animator.isInTransition(0));
    EXPECT_EQ(animator.getCurrentStateName(0), "Idle");
    EXPECT_TRUE(animator.getNextAnimatorStateInfo(0).isName("Win"));
    // 0.2 s of the 0.3 s blend have passed, so it is still running; the step after this completes
    // it.
    run(animator, 0.2f);
    EXPECT_TRUE(animator.isInTransition(0));
    animator.step(0.1f);
    EXPECT_FALSE(animator.isInTransition(0));
    EXPECT_TRUE(animator.isInState(0, "Win"));
    // With no blend under way there is no next state, and the returned info says so through
    // valid().
    EXPECT_FALSE(animator.getNextAnimatorStateInfo(0).valid());
    // The destination has played since the blend began: 0.3 s of a 2 s clip.
    EXPECT_NEAR(animator.getCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-4f);
    // Queries of layers that do not exist answer plainly.
    EXPECT_EQ(animator.getCurrentStateName(5), "");
    EXPECT_FALSE(animator.isInTransition(-1));
}

TEST_F(StateMachineTest, SpeedAndSpeedParameterScaleTheNormalizedTime) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Speed", Param::Float).defaultFloat = 1.0f;
    const int base = c->addLayer("Base");
    const int spin = c->addState(base, "Spin", clip("spin", 2.0f, true), 0.5f);
    // The parameter multiplies the state's own speed of 0.5; it does not replace it.
    c->state(base, spin).speedParameter = "Speed";
    auto& animator = makeAnimator(c);

    animator.setFloat("Speed", 4.0f);
    run(animator, 0.5f);
    // 0.5 s × 0.5 × 4 over a 2 s clip.
    EXPECT_NEAR(animator.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // The animator's overall speed applies on top, so 0 freezes the clip although the state's
    // factors are not zero.
    animator.setSpeed(0.0f);
    run(animator, 0.5f);
    EXPECT_NEAR(animator.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

// Receives the IK pass of the animator's node.
class IKJournal : public engine::Component, public engine::AnimatorIKReceiver {
  public:
    // Shares the journal with the behaviours, so the receiver's place among their hooks can be
    // checked.
    explicit IKJournal(std::vector<std::string>* journal) : journal_(journal) {}
    void onAnimatorIK(int layer) override {
        journal_->push_back("receiver:ik" + std::to_string(layer));
    }

  private:
    std::vector<std::string>* journal_;
};

TEST_F(StateMachineTest, BehavioursGetEnterUpdateExitAndAnIKCallEachFrame) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Juggle", Param::Bool);
    const int base = c->addLayer("Base");
    const int idle = c->addState(base, "Idle");
    const int juggle = c->addState(base, "Juggling");
    c->layer(base).ikPass = true;
    c->addTransition(base, idle, juggle, 0.0f)
        .conditions.push_back({AnimatorConditionMode::If, "Juggle"});
    c->addTransition(base, juggle, idle, 0.0f)
        .conditions.push_back({AnimatorConditionMode::IfNot, "Juggle"});
    std::vector<std::string> journal;
    // Only Juggling carries the behaviour, so frames spent in Idle leave just the receiver's
    // entry.
    c->addBehaviour<JournalBehaviour>(base, juggle, &journal);
    auto& animator = makeAnimator(c);
    animator.node().addComponent<IKJournal>(&journal);

    // The receiver is called even though Idle has no behaviour, because the layer's IK pass is on.
    animator.step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"receiver:ik0"}));
    journal.clear();
    animator.setBool("Juggle", true);
    // Three steps. The first enters Juggling and also updates it within the same step, so enter is
    // followed at once by update.
    run(animator, 0.3f);
    animator.setBool("Juggle", false);
    // The last step leaves for Idle: exit is written, no update or move follows, and the receiver
    // still gets its IK call.
    animator.step(0.1f);
    // Each frame: the state machine and its updates, then the pose (move), then the IK pass.
    const std::vector<std::string> expected = {
        "Juggling:enter",  "Juggling:update", "Juggling:move", "Juggling:ik",   "receiver:ik0",
        "Juggling:update", "Juggling:move",   "Juggling:ik",   "receiver:ik0",  "Juggling:update",
        "Juggling:move",   "Juggling:ik",     "receiver:ik0",  "Juggling:exit", "receiver:ik0"};
    // The whole list is compared, so an extra call or a swapped order fails as surely as a missing
    // one.
    EXPECT_EQ(journal, expected);
}

TEST_F(StateMachineTest, EachAnimatorHasItsOwnBehavioursThatLastAcrossVisits) {
    struct Counter : StateMachineBehaviour {
        int entries = 0;
        void onStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entries; }
    };
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Go", Param::Trigger);
    const int base = c->addLayer("Base");
    const int a = c->addState(base, "A");
    const int b = c->addState(base, "B");
    c->addTransition(base, a, b, 0.0f).conditions.push_back({AnimatorConditionMode::If, "Go"});
    c->addTransition(base, b, a, 0.0f);  // straight back at the next step
    // Attached to the shared controller; each animator must still count in an instance of its own.
    c->addBehaviour<Counter>(base, a);
    auto& first = makeAnimator(c);
    auto& second = makeAnimator(c);
    for (int i = 0; i < 3; ++i) {
        // Three steps per round: the trigger leads to B, the next step leads back to A, and the
        // third stays there because the trigger is used up.
        first.setTrigger("Go");
        run(first, 0.3f);
    }
    second.step(0.1f);
    // One entry at the start and one return per round make 1 + 3 = 4. A behaviour made anew on
    // each visit would show 1.
    EXPECT_EQ(first.getBehaviour<Counter>()->entries, 4);
    // The second animator entered A once, so the first one's visits have not reached its counter.
    EXPECT_EQ(second.getBehaviour<Counter>()->entries, 1);
}

TEST_F(StateMachineTest, UnknownParametersAreIgnored) {
    auto c = std::make_shared<AnimatorController>();
    c->addParameter("Win", Param::Bool);
    c->addState(c->addLayer("Base"), "Idle");
    auto& animator = makeAnimator(c);
    // Neither an unknown name nor a value of the wrong type may change anything, and reading the
    // unknown name gives false.
    animator.setBool("Nope", true);
    animator.setFloat("Win", 3.0f);  // wrong type
    EXPECT_FALSE(animator.getBool("Nope"));
    EXPECT_FALSE(animator.getBool("Win"));
    // Access by hash must lead to the same parameter as access by name.
    EXPECT_EQ(animator.getBool(Animator::stringToHash("Win")), animator.getBool("Win"));
}

// --- clip events ---

class ClapReceiver : public engine::Component {
  public:
    // Looks the animator up on its own node, so the Animator has to be added before this
    // component.
    void awake() override {
        auto* animator = node().getComponent<Animator>();
        // Passing the component as owner ties the handler to its lifetime. That matters because
        // the lambda holds this.
        animator->addEventHandler("clapEvent", *this, [this](const AnimationEvent& e) {
            // Stores the event's argument as a bool, so the list shows both how often the event
            // came and that its value arrived.
            claps.push_back(e.intParameter != 0);
        });
    }
    std::vector<bool> claps;
};

std::shared_ptr<AnimatorController> clapController(bool loop) {
    auto clap = clip("clap", 1.0f, loop);
    AnimationEvent e;
    // In seconds of the clip; at a length of 1 this is also normalized time 0.5.
    e.time = 0.5f;
    e.functionName = "clapEvent";
    e.intParameter = 1;
    clap->addEvent(e);
    auto c = std::make_shared<AnimatorController>();
    c->addState(c->addLayer("Base"), "Clap", clap);
    return c;
}

TEST(AnimationEventTest, FiresOncePerPassAtEveryTimeScale) {
    // The last factor does not divide the clip evenly, so frames land close to the event but not
    // neatly on it.
    for (const float timeScale : {1.0f, 0.5f, 0.37f}) {
        SCOPED_TRACE(timeScale);
        Scene scene;
        AnimationSystem::install(scene);
        scene.time().setTimeScale(timeScale);
        auto& node = scene.createNode("Character");
        node.addComponent<Animator>().setController(clapController(true));
        auto& juggler = node.addComponent<ClapReceiver>();
        // 3.2 s of game time: passes 0, 1, 2 reach their half-way point, pass 3 does not.
        const int frames = static_cast<int>(3.2 / timeScale * 60.0);
        // At 0.37 this makes 518 frames of about 0.0062 s game time, 3.19 s in all. That is past
        // the events at 0.5, 1.5 and 2.5 and before the one at 3.5.
        for (int i = 0; i < frames; ++i) scene.frame(1.0 / 60.0);
        EXPECT_EQ(juggler.claps, (std::vector<bool>{true, true, true}));
    }
}

TEST(AnimationEventTest, FiresOncePerPassWhateverTheStepLengths) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> steps;
        std::size_t fired;
    };
    // In the first row the steps reach 0.5 exactly, then 1.0, then 1.5 exactly and 1.51, so each
    // event fires once and not again on the step that starts from it. The single step of 2.2
    // passes 0.5 and 1.5 and must fire for both. Without a loop, the long last step adds nothing
    // to the one event passed between 0.3 and 0.6.
    const Case cases[] = {
        {"landing exactly on the event", true, {0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.01f}, 2},
        {"one long step over two passes", true, {2.2f}, 2},
        {"a clip that does not loop fires once", false, {0.3f, 0.3f, 0.3f, 2.0f}, 1},
        {"a paused clip does not fire", true, {0.0f, 0.0f}, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Scene scene;
        auto& node = scene.createNode("Character");
        auto& animator = node.addComponent<Animator>();
        animator.setController(clapController(k.loop));
        auto& juggler = node.addComponent<ClapReceiver>();
        // Stepped directly, without the system and scene frames, so the step lengths are exactly
        // those of the row.
        for (const float s : k.steps) animator.step(s);
        EXPECT_EQ(juggler.claps.size(), k.fired);
    }
}

TEST(AnimationEventTest, HandlersOfDestroyedComponentsAreDropped) {
    Scene scene;
    auto& node = scene.createNode("Character");
    auto& animator = node.addComponent<Animator>();
    animator.setController(clapController(true));
    int calls = 0;
    auto& juggler = node.addComponent<ClapReceiver>();
    // A second handler for the same event with the same owner. It counts in a local variable, so
    // the test can still read the result once the component is gone.
    animator.addEventHandler("clapEvent", juggler, [&](const AnimationEvent&) { ++calls; });
    // Passes the event at 0.5 for the first time, while the owner is alive.
    animator.step(0.6f);
    EXPECT_EQ(calls, 1);
    scene.destroy(juggler);
    // Carries out the pending destruction now, since no scene frame runs in this test.
    scene.flushDestroyed();
    // Leads from 0.6 to 1.6 and passes the second pass's event at 1.5, so the clip does reach its
    // event again and only the missing owner keeps the count at 1.
    animator.step(1.0f);  // no receiver left: logged, not called
    EXPECT_EQ(calls, 1);
}

}  // namespace
