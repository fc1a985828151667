#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/HumanSkeleton.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Runs a controller on a node: parameters, the layers' state machines, the state
// behaviours, clip events, the pose of the skeleton's bones and the IK pass. The
// AnimationSystem steps every active and enabled animator once per frame, after update.
//
// Each step: the state machines advance and fire clip events, transitions start and
// finish, behaviours get enter/update/exit; then the clips are sampled, blended and
// written to the bones (starting from the rest pose captured when the bones were bound,
// so nothing accumulates from frame to frame); root motion moves the node when
// applyRootMotion is on, and behaviours get onStateMove; then, for each layer with an
// IK pass, behaviours get onStateIK and AnimatorIKReceiver components onAnimatorIK; the
// goals they set are solved, and cleared for the next frame.
//
// Clip events go to handlers that components register by event name with
// addEventHandler (usually in awake); a handler whose component is destroyed is dropped.
// Each event fires exactly once per pass of its clip, whatever the frame times and the
// (positive) playing speed; a clip played backwards fires none. An animator that is
// disabled or deactivated keeps its states and parameters and resumes where it was. Copies of an
// animator (instantiated templates) keep the controller, the parameter values and the bones, but
// not the handlers: the copied components register their own.
class Animator : public Component {
  public:
    using EventHandler = std::function<void(const AnimationEvent&)>;

    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    static int stringToHash(std::string_view name);

    // --- controller and rig ---
    // Resets parameters to their defaults, the layers to their default states (entered
    // at the next step) and creates this animator's behaviour instances.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // Binds the bones and captures their present local poses as the rest pose.
    void setSkeleton(const HumanSkeleton& skeleton);
    const HumanSkeleton& skeleton() const { return skeleton_; }
    // The node of a humanoid bone, or nullptr when the rig has none.
    Node* getBoneTransform(HumanBodyBones bone) const;
    // Captures the present local poses of every bound node as the rest pose again.
    void rebind();

    // --- parameters (unknown names and wrong types are logged and ignored) ---
    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value); }
    void setFloat(int id, float value);
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
    float getFloat(int id) const;
    void setInteger(std::string_view name, int value) { setInteger(stringToHash(name), value); }
    void setInteger(int id, int value);
    int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
    int getInteger(int id) const;
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value); }
    void setBool(int id, bool value);
    bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
    bool getBool(int id) const;
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    bool hasParameter(int id) const;

    // --- playback ---
    // Multiplies every state's speed.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
    // Jumps to a state at once, without a blend (exit, then enter, behaviours called at
    // the next step).
    void play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    // --- layers and state queries ---
    int layerCount() const;
    int getLayerIndex(std::string_view name) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    // The state a transition leads to; invalid (empty name) outside transitions.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    bool isInState(int layer, std::string_view stateName) const;
    // Empty for a layer that does not exist or has no states. Right after setController
    // each layer reports its default state.
    std::string getCurrentStateName(int layer) const;

    // --- behaviours ---
    template <class T>
    T* getBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.behaviour.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.behaviour.get())) out.push_back(t);
        return out;
    }

    // --- clip events ---
    void addEventHandler(std::string functionName, Component& owner, EventHandler handler);
    void removeEventHandlers(const Component& owner);

    // --- IK (set during the IK pass; weights read 0 again after each frame) ---
    void setIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition);
    void setIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 getIKPosition(AvatarIKGoal goal) const;
    glm::quat getIKRotation(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    void setIKHintPosition(AvatarIKHint hint, const glm::vec3& worldPosition);
    void setIKHintPositionWeight(AvatarIKHint hint, float weight);
    glm::vec3 getIKHintPosition(AvatarIKHint hint) const;
    float getIKHintPositionWeight(AvatarIKHint hint) const;
    void setLookAtPosition(const glm::vec3& worldPosition);
    // weight: overall 0..1; the head takes headWeight of the turn and the neck the rest.
    void setLookAtWeight(float weight, float headWeight = 0.7f);
    // Where the face looks at rest, in the animator node's frame; +z unless set.
    void setFaceDirection(const glm::vec3& local) { faceDirection_ = local; }

    // --- root motion of the last step, in world space ---
    glm::vec3 deltaPosition() const { return deltaPosition_; }
    glm::quat deltaRotation() const { return deltaRotation_; }

    // One step of `seconds` of game time. The AnimationSystem calls it; tests may too.
    void step(float seconds);

    // Join and leave the scene's AnimationSystem, so it never searches the tree.
    void onEnable() override;
    void onDisable() override;

  private:
    struct LayerRun {
        int current = -1;          // state index; -1 before the first step
        double currentTime = 0.0;  // normalized
        int next = -1;             // destination of the running transition, -1 when none
        double nextTime = 0.0;
        float transitionElapsed = 0.0f;  // seconds
        float transitionDuration = 0.0f;
        float weight = 1.0f;
        bool pendingEnter = true;      // the current state's onStateEnter is still due
        std::vector<int> exitPending;  // states left by play() whose exit is due
    };
    struct BehaviourInstance {
        int layer = 0;
        int state = 0;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };
    struct Handler {
        std::string functionName;
        Ref<Component> owner;
        EventHandler call;
    };
    struct Binding {
        Ref<Node> node;
        bool humanBone = false;
        HumanBodyBones bone = HumanBodyBones::Hips;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
    };
    struct PoseEntry {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
    };
    struct Goal {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Hint {
        glm::vec3 position{0.0f};
        float weight = 0.0f;
    };
    struct ParameterValue {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    ParameterValue* parameter(int id, AnimatorControllerParameterType type, bool quiet = false);
    const ParameterValue* parameter(int id, AnimatorControllerParameterType type) const;
    void reportParameter(int id, std::string_view problem) const;
    bool validLayer(int layer) const;
    AnimatorStateInfo stateInfo(int layer, int state, double normalizedTime) const;
    float stateSpeed(const AnimatorController::State& state) const;
    float stateLength(const AnimatorController::State& state) const;

    void advanceLayers(float seconds);
    void advanceLayer(int layer, float seconds);
    void enterLayer(int layer, LayerRun& run);
    // Advances the running transition; true when it ended this step.
    bool advanceTransition(int layer, LayerRun& run, float seconds, glm::vec3& rootPosition,
                           glm::quat& rootRotation);
    void startTransition(int layer, LayerRun& run, int current, double from);
    // The destination becomes the current state; the state left gets its exit call.
    void finishTransition(int layer, LayerRun& run);
    double advanceState(int layer, int state, double normalizedTime, float seconds);
    void fireEvents(const AnimationClip& clip, double from, double to);
    const AnimatorController::Transition* findTransition(int layer, int state, double from,
                                                         double to);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void consumeTriggers(const AnimatorController::Transition& t);
    void callBehaviours(int layer, int state, double normalizedTime,
                        void (StateMachineBehaviour::*hook)(Animator&, const AnimatorStateInfo&,
                                                            int));

    void bindClips();
    int bindingFor(const AnimationClip::Track& track);
    void writePose();
    void sampleState(int layer, int state, double normalizedTime, std::vector<PoseEntry>& pose,
                     std::vector<char>& touched) const;
    void applyRootMotionStep();
    glm::vec3 rootDelta(const AnimatorController::State& state, double from, double to,
                        glm::quat& rotation) const;
    void runIKPass();
    void solveIK();

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<int, ParameterValue> parameters_;
    std::vector<LayerRun> layers_;
    std::vector<BehaviourInstance> behaviours_;
    std::vector<Handler> handlers_;
    mutable std::set<int> reportedParameters_;
    std::set<std::string> reportedEvents_;
    HumanSkeleton skeleton_;
    std::vector<Binding> bindings_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipBindings_;
    struct Scratch {  // kept between steps so that posing allocates nothing
        std::vector<PoseEntry> pose, layerPose, nextPose;
        std::vector<char> touched, nextTouched;
    } scratch_;
    std::array<Goal, AVATAR_IK_GOAL_COUNT> goals_{};
    std::array<Hint, AVATAR_IK_HINT_COUNT> hints_{};
    glm::vec3 lookAtPosition_{0.0f};
    float lookAtWeight_ = 0.0f;
    float lookAtHeadWeight_ = 0.7f;
    glm::vec3 faceDirection_{0.0f, 0.0f, 1.0f};
    glm::vec3 headFaceLocal_{0.0f, 0.0f, 1.0f};  // the face direction in the head's frame
    // This step's root motion in the node's own frame, from the first layer.
    glm::vec3 rootStepPosition_{0.0f};
    glm::quat rootStepRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 deltaPosition_{0.0f};
    glm::quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
    bool bound_ = false;
    bool stepping_ = false;
};

}  // namespace engine
