#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

// Reads clips and controllers from JSON, for rigs whose poses live in assets/. Damaged
// content is logged (with the place it was found) and gives nullptr; nothing throws.
//
// A clip:
//   {"name": "clap", "length": 0.8, "loop": false,
//    "tracks": [{"bone": "LeftUpperArm" | "path": "Model/Knob",
//                "rotations": [[t, x, y, z], ...],     // seconds, Euler degrees
//                "positions": [[t, x, y, z], ...]}],   // seconds, metres
//    "root": {"positions": [[t, x, y, z]], "rotations": [[t, x, y, z]]},
//    "events": [{"time": 0.4, "function": "clapEvent", "int": 0, "float": 0, "string": ""}]}
// A controller:
//   {"parameters": [{"name": "Juggle", "type": "bool" | "float" | "int" | "trigger",
//                    "default": false}],
//    "layers": [{"name": "Base", "weight": 1, "ikPass": true, "mask": ["Head"],
//                "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "idle", "speed": 1,
//                            "speedParameter": "Speed", "behaviours": ["JugglingState"]}],
//                "transitions": [{"from": "Idle" | "any", "to": "Win", "duration": 0.25,
//                                 "hasExitTime": false, "exitTime": 1, "offset": 0,
//                                 "canTransitionToSelf": false,
//                                 "conditions": [{"parameter": "Win", "mode": "if" | "ifNot" |
//                                                 "greater" | "less" | "equals" | "notEqual",
//                                                 "threshold": 0}]}]}]}
class AnimatorControllerLoader {
  public:
    using Clips = std::map<std::string, std::shared_ptr<const AnimationClip>>;
    using Behaviours = std::map<std::string, AnimatorController::BehaviourFactory>;

    static std::shared_ptr<AnimationClip> clipFromJson(const nlohmann::json& data);
    // States name their clips and behaviours; each must be in the tables given.
    static std::shared_ptr<AnimatorController> controllerFromJson(const nlohmann::json& data,
                                                                  const Clips& clips,
                                                                  const Behaviours& behaviours);
};

}  // namespace engine
