/*
 * Feeds JSON to the animator controller loader, once intact and then with one defect at a time.
 * The intact clip and controller are run on a small node tree, so the test proves that tracks,
 * events, parameters and behaviours work and not merely that they parse. Each damaged variant
 * starts from the same two texts, must give null and must log exactly one line naming the problem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace {

using engine::AnimatorControllerLoader;
using nlohmann::json;

// Each key is [time, x, y, z], with rotations as Euler angles in degrees. One track names a
// humanoid bone and the other a node path, so both ways of addressing are covered.
const char* kClap = R"({
  "name": "clap", "length": 1.0, "loop": true,
  "tracks": [{"bone": "Spine", "rotations": [[0, 0, 0, 0], [1, 0, 60, 0]]},
             {"path": "Knob", "positions": [[0, 0, 0, 0], [1, 0, 2, 0]]}],
  "events": [{"time": 0.5, "function": "clapEvent", "int": 1}]
})";

// Clap plays at the rate of the Speed parameter, which defaults to 2. Idle has no clip and so
// leaves the pose alone.
const char* kController = R"({
  "parameters": [{"name": "Clap", "type": "bool"},
                 {"name": "Speed", "type": "float", "default": 2}],
  "layers": [{"name": "Base", "ikPass": true, "defaultState": "Idle",
              "states": [{"name": "Idle"},
                         {"name": "Clap", "clip": "clap", "speedParameter": "Speed",
                          "behaviours": ["Counter"]}],
              "transitions": [{"from": "any", "to": "Clap", "duration": 0,
                               "conditions": [{"parameter": "Clap", "mode": "if"}]}]}]
})";

// Counts entries, which shows both that the behaviour was attached by name and that the state is
// not entered again and again.
struct Counter : engine::StateMachineBehaviour {
    int entries = 0;
    void onStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        ++entries;
    }
};

// The JSON can only name a behaviour; this table maps the name to a factory that makes a new one.
AnimatorControllerLoader::Behaviours behaviours() {
    return {{"Counter", [] { return std::make_unique<Counter>(); }}};
}

TEST(AnimatorControllerLoaderTest, LoadedControllerRunsItsClipsEventsAndBehaviours) {
    auto clip = AnimatorControllerLoader::clipFromJson(json::parse(kClap));
    ASSERT_NE(clip, nullptr);
    // Clips are handed in by name as well, so the state's "clip" value must match a key of this
    // map.
    auto controller = AnimatorControllerLoader::controllerFromJson(json::parse(kController),
                                                                   {{"clap", clip}}, behaviours());
    ASSERT_NE(controller, nullptr);

    engine::Scene scene;
    auto& root = scene.createNode("Character");
    auto& spine = scene.createNode("Spine", &root);
    auto& knob = scene.createNode("Knob", &root);
    auto& animator = root.addComponent<engine::Animator>();
    animator.setController(controller);
    animator.setSkeleton(engine::HumanSkeleton::fromNames(root));
    std::vector<int> claps;
    animator.addEventHandler("clapEvent", animator, [&](const engine::AnimationEvent& e) {
        claps.push_back(e.intParameter);
    });

    EXPECT_TRUE(animator.isInState(0, "Idle"));
    animator.setBool("Clap", true);
    // The transition has no duration, so this step already ends in Clap. The clip stands at its
    // start, as the exact angles after the next step show.
    animator.step(0.01f);
    EXPECT_TRUE(animator.isInState(0, "Clap"));
    // 0.125 s at speed 2 is 0.25 of the clip: a quarter of 60 degrees is 15, and a quarter of the
    // knob's height 2 is 0.5.
    animator.step(0.125f);  // at speed 2: a quarter of the clip
    EXPECT_NEAR(engine::toSignedEuler(spine.localRotation()).y, 15.0f, 0.01f);
    EXPECT_NEAR(knob.localPosition().y, 0.5f, 1e-5f);
    // Another 0.4 of clip time leads from 0.25 to 0.65 and passes the event at 0.5 once.
    animator.step(0.2f);
    EXPECT_EQ(claps, (std::vector<int>{1}));
    // The parameter is still true and the transition starts from any state, yet Clap must not be
    // entered a second time.
    EXPECT_EQ(animator.getBehaviour<Counter>()->entries, 1);
}

std::vector<std::string>* gLines = nullptr;
// A plain function has no captures, so it reaches the test's local list through gLines, which must
// be set before the sink is.
void capture(engine::LogLevel, std::string_view line, void*) {
    gLines->emplace_back(line);
}

TEST(AnimatorControllerLoaderTest, DamagedDataIsReportedAndGivesNothing) {
    struct Case {
        const char* name;
        bool clip;  // a clip, else a controller
        // A JSON pointer to the value that gets replaced; when empty, the whole document is
        // replaced.
        std::string patchPath;
        json value;
        const char* logged;  // a piece of the error line
    };
    const Case cases[] = {
        {"clip not an object", true, "", json::array(), "\"name\" is missing"},
        {"clip loop not a bool", true, "/loop", "yes", "\"loop\" must be true or false"},
        {"clip of no length", true, "/length", 0, "\"length\" must be above 0"},
        {"short key", true, "/tracks/0/rotations/0", json::array({0, 1}), "[time, x, y, z]"},
        {"unknown bone", true, "/tracks/0/bone", "Tail", "no humanoid bone \"Tail\""},
        {"no layers", false, "/layers", json::array(), "no layers"},
        {"unknown clip", false, "/layers/0/states/1/clip", "wave", "no clip \"wave\""},
        {"unknown behaviour", false, "/layers/0/states/1/behaviours/0", "Gone",
         "no behaviour \"Gone\""},
        {"unknown state", false, "/layers/0/transitions/0/to", "Win", "no state \"Win\""},
        {"unknown parameter", false, "/layers/0/transitions/0/conditions/0/parameter", "Cry",
         "no parameter \"Cry\""},
        {"unknown condition", false, "/layers/0/transitions/0/conditions/0/mode", "maybe",
         "unknown condition \"maybe\""},
        {"unknown type", false, "/parameters/0/type", "colour", "unknown parameter type"},
        {"speed parameter not a float", false, "/layers/0/states/1/speedParameter", "Clap",
         "no float parameter \"Clap\""},
    };
    std::vector<std::string> lines;
    gLines = &lines;
    engine::log::setSink(&capture, nullptr);
    // An intact clip for the controller cases, so that the patched value is the only thing wrong
    // with them.
    const auto clip = AnimatorControllerLoader::clipFromJson(json::parse(kClap));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        lines.clear();
        // Parsed afresh for each case, so that no earlier patch carries over.
        json data = json::parse(k.clip ? kClap : kController);
        if (k.patchPath.empty()) {
            data = k.value;
        } else {
            data[json::json_pointer(k.patchPath)] = k.value;
        }
        const bool loaded = k.clip ? AnimatorControllerLoader::clipFromJson(data) != nullptr
                                   : AnimatorControllerLoader::controllerFromJson(
                                         data, {{"clap", clip}}, behaviours()) != nullptr;
        EXPECT_FALSE(loaded);
        // One defect must give one message; a second line would mean that the loader went on after
        // the error.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(k.logged), std::string::npos) << lines[0];
    }
    engine::log::setSink(nullptr, nullptr);
}

}  // namespace
