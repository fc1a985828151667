#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,        // bool or trigger set
    IfNot,     // bool clear
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int different from the threshold
};

// The definition of a controller: parameters and layers of state machines. It is built
// once (in code, or from data by the scene) and shared by every animator that runs it;
// the animators keep their own parameter values, states and behaviour instances.
class AnimatorController {
  public:
    struct Parameter {
        std::string name;
        int nameHash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        std::string parameter;
        float threshold = 0.0f;
    };

    struct Transition {
        int destination = -1;               // state index in the layer
        std::vector<Condition> conditions;  // all must hold
        bool hasExitTime = false;
        // Normalized time of the source state from which the transition may start. Below
        // 1 in a looping state it is a point in every pass; otherwise a point in time.
        float exitTime = 1.0f;
        float duration = 0.25f;  // seconds of blending
        float offset = 0.0f;     // normalized time at which the destination starts
        // Any-state transitions only: whether it may restart the state it leads to.
        bool canTransitionToSelf = false;
    };

    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    struct State {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<const AnimationClip> clip;  // none: a state that holds the pose
        float speed = 1.0f;
        std::string speedParameter;           // a float multiplying `speed`; empty: none
        std::vector<Transition> transitions;  // tried in order
        std::vector<BehaviourFactory> behaviours;
    };

    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;  // 0..1; the first layer always counts fully
        // The bones this layer may override; empty: all. Path tracks are never masked.
        std::vector<HumanBodyBones> mask;
        bool ikPass = false;  // behaviours and receivers get an IK call for this layer
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;  // tried before the state's own
    };

    AnimatorController() = default;

    // Returns the new parameter; a second parameter with the same name is refused (the
    // first one is returned).
    Parameter& addParameter(std::string name, AnimatorControllerParameterType type);
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const Parameter* findParameter(int nameHash) const;

    // Returns the layer's index. A controller needs at least one layer to play.
    int addLayer(std::string name, float defaultWeight = 1.0f);
    // Returns the state's index in the layer; the first state added is the default.
    int addState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                 float speed = 1.0f);
    Transition& addTransition(int layer, int from, int to, float duration = 0.25f);
    Transition& addAnyStateTransition(int layer, int to, float duration = 0.25f);
    template <class T, class... Args>
    void addBehaviour(int layer, int state, Args... args) {
        this->state(layer, state)
            .behaviours.push_back([args...]() -> std::unique_ptr<StateMachineBehaviour> {
                return std::make_unique<T>(args...);
            });
    }

    Layer& layer(int index);
    const Layer& layer(int index) const;
    State& state(int layer, int index);
    const State& state(int layer, int index) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // -1 when missing.
    int findState(int layer, std::string_view name) const;
    int findLayer(std::string_view name) const;

  private:
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace engine
