/*
 * Advances a layered state machine and writes the blended result to the nodes, once per step. A
 * step binds clips to nodes if needed, moves the playhead and transition of each layer, samples
 * and blends the layers into one pose, applies root motion and finally runs the IK pass on top of
 * that pose. The binding indices made by bindClips() tie clip tracks to pose entries, so whatever
 * changes the rig or the controller clears bound_ to have them rebuilt. Behaviours and event
 * handlers run in the middle of this work and may call play(), which is why entering and leaving
 * states is queued per layer and the layer is checked again after callbacks.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/animation/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;

constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
// A look-at never turns the head further than this from where the clip put it.
constexpr float kLookAtMaxDegrees = 80.0f;

// A quaternion and its negation are the same rotation; flipping b when the dot product is negative
// makes the blend take the shorter way round.
glm::quat nlerpShortest(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

int goalIndex(AvatarIKGoal goal) {
    return static_cast<int>(goal);
}
int hintIndex(AvatarIKHint hint) {
    return static_cast<int>(hint);
}

bool validGoal(AvatarIKGoal goal) {
    return goalIndex(goal) >= 0 && goalIndex(goal) < AVATAR_IK_GOAL_COUNT;
}
bool validHint(AvatarIKHint hint) {
    return hintIndex(hint) >= 0 && hintIndex(hint) < AVATAR_IK_HINT_COUNT;
}

// Seconds into the clip at a normalized time.
float clipSeconds(const AnimationClip& clip, double normalizedTime) {
    // A looping clip at 2.25 samples a quarter of the way in; a clip that does not loop holds its
    // last moment there.
    double n = normalizedTime;
    if (clip.loop()) {
        n -= std::floor(n);
    } else {
        n = std::clamp(n, 0.0, 1.0);
    }
    return static_cast<float>(n * clip.length());
}

}  // namespace

// The copy gets behaviour instances of its own, because setController() runs the factories again.
// Parameter values and layer weights are carried over, while playback starts at the default
// states. Event handlers and IK goals are not copied.
Animator::Animator(const Animator& other)
    : Component(other),
      skeleton_(other.skeleton_),
      bindings_(other.bindings_),
      clipBindings_(other.clipBindings_),
      faceDirection_(other.faceDirection_),
      headFaceLocal_(other.headFaceLocal_),
      speed_(other.speed_),
      applyRootMotion_(other.applyRootMotion_),
      bound_(other.bound_) {
    if (other.controller_) {
        setController(other.controller_);
        parameters_ = other.parameters_;
        for (std::size_t i = 0; i < layers_.size() && i < other.layers_.size(); ++i)
            layers_[i].weight = other.layers_[i].weight;
        // The copied bindings carry the template's rest pose; binding again would take
        // whatever pose the template was last left in as the copy's rest.
        bound_ = other.bound_;
    }
}

Animator::~Animator() = default;

// An animator enabled before the scene has an AnimationSystem registers nowhere here; the system's
// constructor collects such animators when it is installed.
void Animator::onEnable() {
    if (auto* system = scene().system<AnimationSystem>()) system->add(*this);
}

void Animator::onDisable() {
    if (auto* system = scene().system<AnimationSystem>()) system->remove(*this);
}

int Animator::stringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so ids may be stored or compared freely.
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Without the cast, bytes above 127 would be sign-extended on platforms where char is
        // signed, and the hash would differ between them.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // The upper half of the unsigned range comes out negative, so a negative id is an ordinary
    // value and no sign of failure.
    return static_cast<int>(h);
}

// --- controller and rig ---

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // The layer functions hold references into layers_ while callbacks run; clearing the vector
    // under them would leave those references dangling.
    if (stepping_) {
        log::error("Animator: the controller cannot change while the animator is stepping");
        return;
    }
    controller_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    behaviours_.clear();
    // clipBindings_ is keyed by clip pointer, so the new controller's clips need a fresh
    // bindClips() at the next step.
    bound_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        ParameterValue v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        // Parameters are stored by hash: of two with the same name, the later definition wins.
        parameters_[p.nameHash] = v;
    }
    for (int l = 0; l < controller_->layerCount(); ++l) {
        const auto& def = controller_->layer(l);
        LayerRun run;
        run.weight = std::clamp(def.defaultWeight, 0.0f, 1.0f);
        if (!def.states.empty())
            run.current = std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
        // One run is pushed per controller layer, empty ones included, so the same index is good
        // for layers_ and for the controller.
        layers_.push_back(std::move(run));
        for (std::size_t s = 0; s < def.states.size(); ++s) {
            // Each animator calls the factories for itself, so state kept in a behaviour is not
            // shared between animators using one controller. The flat list keeps layer, state and
            // declaration order, which is the order the hooks are called in.
            for (const auto& factory : def.states[s].behaviours) {
                if (!factory) continue;
                BehaviourInstance b;
                b.layer = l;
                b.state = static_cast<int>(s);
                b.behaviour = factory();
                if (b.behaviour) behaviours_.push_back(std::move(b));
            }
        }
    }
}

void Animator::setSkeleton(const HumanSkeleton& skeleton) {
    skeleton_ = skeleton;
    bound_ = false;
}

Node* Animator::getBoneTransform(HumanBodyBones bone) const {
    return skeleton_.bone(bone);
}

// The rest pose is captured again at the next step, from wherever the nodes stand at that time.
void Animator::rebind() {
    bound_ = false;
}

// Returns an index into bindings_, or -1 when the node is absent. Tracks that reach the same node
// share one entry, so the pose holds a single value per node. As bindClips() binds the bones
// first, a path track that leads to a bone reuses the bone's entry and falls under layer masks
// too.
int Animator::bindingFor(const AnimationClip::Track& track) {
    Node* target = nullptr;
    if (track.bone) {
        target = skeleton_.bone(*track.bone);
    } else if (!track.path.empty()) {
        target = node().find(track.path);
    }
    if (!target) return -1;
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].node.get() == target) return static_cast<int>(i);
    Binding b;
    b.node = target;
    if (track.bone) {
        b.humanBone = true;
        b.bone = *track.bone;
    }
    // This pose is what writePose() starts from each step, so it has to be read before any clip
    // has moved the node.
    b.restRotation = target->localRotation();
    b.restPosition = target->localPosition();
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size()) - 1;
}

void Animator::bindClips() {
    bindings_.clear();
    clipBindings_.clear();
    bound_ = true;
    // Every bone of the rig is posed each frame, animated or not, so that the IK of the
    // last frame never carries over into this one.
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        AnimationClip::Track t;
        t.bone = static_cast<HumanBodyBones>(i);
        bindingFor(t);
    }
    if (Node* head = skeleton_.bone(HumanBodyBones::Head)) {
        // Stores the facing direction in the head's own frame. Multiplying it by the head's
        // current rotation later tells where the face points, whatever way the rig's head axes
        // run.
        const glm::vec3 face = node().rotation() * faceDirection_;
        headFaceLocal_ = glm::inverse(head->rotation()) * face;
    }
    if (!controller_) return;
    for (int l = 0; l < controller_->layerCount(); ++l) {
        for (const auto& state : controller_->layer(l).states) {
            const AnimationClip* clip = state.clip.get();
            // States that share a clip share its track map, so it is built once.
            if (!clip || clipBindings_.count(clip)) continue;
            std::vector<int> map;
            map.reserve(clip->tracks().size());
            for (const auto& track : clip->tracks()) {
                const int b = bindingFor(track);
                // A bone the rig lacks is passed over without a message; a path that leads nowhere
                // is logged.
                if (b < 0 && !track.bone)
                    log::error("Animator on " + node().path() + ": clip \"" + clip->name() +
                               "\" animates \"" + track.path + "\", which is missing");
                // The -1 entries are kept so that the map stays aligned with the clip's tracks by
                // index.
                map.push_back(b);
            }
            clipBindings_[clip] = std::move(map);
        }
    }
}

// --- parameters ---

void Animator::reportParameter(int id, std::string_view problem) const {
    // Once per parameter: a wrong name in per-frame code would otherwise flood the log.
    if (!reportedParameters_.insert(id).second) return;
    // The stored id is a hash, so the readable name has to come from the controller. If the
    // controller does not know the id, the message shows the number instead.
    const auto* p = controller_ ? controller_->findParameter(id) : nullptr;
    // Appended piece by piece: GCC 12 misreads a chain of operator+ on a literal here as
    // an overlapping copy (-Wrestrict).
    std::string message = "Animator on " + node().path() + ": parameter ";
    if (p) {
        message.append(1, '"').append(p->name).append(1, '"');
    } else {
        message.append(1, '#').append(std::to_string(id));
    }
    message.append(1, ' ').append(problem);
    log::error(message);
}

// Used for writing, so the type must match exactly: setBool() on a trigger is refused. The problem
// is logged once per id, and a second kind of misuse of the same id stays silent.
Animator::ParameterValue* Animator::parameter(int id, Type type, bool quiet) {
    const auto it = parameters_.find(id);
    if (it == parameters_.end()) {
        if (!quiet) reportParameter(id, "does not exist");
        return nullptr;
    }
    if (it->second.type != type) {
        if (!quiet) reportParameter(id, "is used as another type");
        return nullptr;
    }
    return &it->second;
}

const Animator::ParameterValue* Animator::parameter(int id, Type type) const {
    const auto it = parameters_.find(id);
    if (it == parameters_.end()) {
        reportParameter(id, "does not exist");
        return nullptr;
    }
    // Reading is looser than writing: a bool and a trigger may stand in for each other, so
    // getBool() can tell whether a trigger is still waiting to be consumed.
    const bool boolLike = (type == Type::Bool || type == Type::Trigger) &&
                          (it->second.type == Type::Bool || it->second.type == Type::Trigger);
    if (it->second.type != type && !boolLike) {
        reportParameter(id, "is used as another type");
        return nullptr;
    }
    return &it->second;
}

// With a missing or mistyped parameter the setters change nothing and the getters return zero or
// false.
void Animator::setFloat(int id, float value) {
    if (auto* p = parameter(id, Type::Float)) p->f = value;
}
float Animator::getFloat(int id) const {
    const auto* p = parameter(id, Type::Float);
    return p ? p->f : 0.0f;
}
void Animator::setInteger(int id, int value) {
    if (auto* p = parameter(id, Type::Int)) p->i = value;
}
int Animator::getInteger(int id) const {
    const auto* p = parameter(id, Type::Int);
    return p ? p->i : 0;
}
void Animator::setBool(int id, bool value) {
    if (auto* p = parameter(id, Type::Bool)) p->b = value;
}
bool Animator::getBool(int id) const {
    const auto* p = parameter(id, Type::Bool);
    return p ? p->b : false;
}
// A trigger stays set across steps until a transition that lists it is taken or resetTrigger()
// clears it.
void Animator::setTrigger(int id) {
    if (auto* p = parameter(id, Type::Trigger)) p->b = true;
}
void Animator::resetTrigger(int id) {
    if (auto* p = parameter(id, Type::Trigger)) p->b = false;
}
bool Animator::hasParameter(int id) const {
    return parameters_.count(id) != 0;
}

// --- layers and queries ---

bool Animator::validLayer(int layer) const {
    // The controller is part of the test because callers go on to dereference it when this returns
    // true.
    return controller_ && layer >= 0 && layer < static_cast<int>(layers_.size());
}

int Animator::layerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::getLayerIndex(std::string_view name) const {
    return controller_ ? controller_->findLayer(name) : -1;
}

float Animator::getLayerWeight(int layer) const {
    return validLayer(layer) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// The weight of layer 0 is stored and can be read back, but writePose() blends that layer at full
// weight regardless.
void Animator::setLayerWeight(int layer, float weight) {
    if (!validLayer(layer)) {
        log::error("Animator on " + node().path() + ": no layer " + std::to_string(layer));
        return;
    }
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::stateLength(const AnimatorController::State& state) const {
    // A state without a clip counts as one second long, so its normalized time still advances and
    // exit times still work. The result is also a divisor in advanceState().
    return state.clip ? state.clip->length() : 1.0f;
}

float Animator::stateSpeed(const AnimatorController::State& state) const {
    float speed = state.speed;
    if (!state.speedParameter.empty()) {
        const auto it = parameters_.find(stringToHash(state.speedParameter));
        // With a state speed of 2 and a parameter value of 0.5 the state runs at 1; a value of 0
        // freezes it. A missing parameter or one that is not a float leaves the state's own speed.
        if (it != parameters_.end() && it->second.type == Type::Float) speed *= it->second.f;
    }
    return speed;
}

AnimatorStateInfo Animator::stateInfo(int layer, int state, double normalizedTime) const {
    AnimatorStateInfo info;
    if (!validLayer(layer) || state < 0) return info;
    const auto& def = controller_->state(layer, state);
    info.name = def.name;
    info.nameHash = def.nameHash;
    // The time is not wrapped: 2.4 means the third pass of a loop, 40 percent in.
    info.normalizedTime = static_cast<float>(normalizedTime);
    info.length = stateLength(def);
    info.speed = stateSpeed(def);
    info.loop = def.clip && def.clip->loop();
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (!validLayer(layer)) return {};
    const auto& run = layers_[static_cast<std::size_t>(layer)];
    return stateInfo(layer, run.current, run.currentTime);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    if (!validLayer(layer)) return {};
    const auto& run = layers_[static_cast<std::size_t>(layer)];
    return run.next < 0 ? AnimatorStateInfo{} : stateInfo(layer, run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    return validLayer(layer) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// During a blend the current state is still the one being left; the destination counts as current
// once the blend is finished.
bool Animator::isInState(int layer, std::string_view stateName) const {
    if (!validLayer(layer)) return false;
    const int current = layers_[static_cast<std::size_t>(layer)].current;
    return current >= 0 && controller_->state(layer, current).name == stateName;
}

std::string Animator::getCurrentStateName(int layer) const {
    if (!validLayer(layer)) return {};
    const int current = layers_[static_cast<std::size_t>(layer)].current;
    return current >= 0 ? controller_->state(layer, current).name : std::string();
}

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    const int state = controller_ ? controller_->findState(layer, stateName) : -1;
    if (!validLayer(layer) || state < 0) {
        log::error("Animator on " + node().path() + ": no state \"" + std::string(stateName) +
                   "\" in layer " + std::to_string(layer));
        return;
    }
    auto& run = layers_[static_cast<std::size_t>(layer)];
    // When an earlier play() has not been carried out yet, its state was not entered, so it is
    // owed no exit. Calling play() for B and then C while A runs gives A one exit and C one enter,
    // and B gets neither.
    if (!run.pendingEnter) {
        if (run.current >= 0) run.exitPending.push_back(run.current);
        // The destination of a running blend had its enter hook when the blend began, so it needs
        // an exit as well.
        if (run.next >= 0) run.exitPending.push_back(run.next);
    }
    run.current = state;
    run.currentTime = normalizedTime;
    run.next = -1;
    // The hooks are not called here but at the layer's next advance, through enterLayer(). That
    // makes play() usable from inside a callback.
    run.pendingEnter = true;
}

// --- events ---

void Animator::addEventHandler(std::string functionName, Component& owner, EventHandler handler) {
    // Calling an empty std::function throws, so it is not stored.
    if (!handler) return;
    handlers_.push_back(
        Handler{std::move(functionName), Ref<Component>(owner), std::move(handler)});
}

void Animator::removeEventHandlers(const Component& owner) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.owner.get() == &owner; });
}

void Animator::fireEvents(const AnimationClip& clip, double from, double to) {
    // A playhead that stands still or runs backwards fires no events.
    if (clip.events().empty() || !(to > from)) return;
    const double length = clip.length();
    // Half-open [from, to): an event fires in the step that carries the playhead past its
    // moment, so one pass of the clip fires it once however the steps fall.
    const long firstPass = clip.loop() ? static_cast<long>(std::floor(from)) : 0;
    // Without looping there is just pass 0, so a playhead that runs on past the end does not fire
    // the events again.
    const long lastPass = clip.loop() ? static_cast<long>(std::floor(to)) : 0;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        for (const auto& event : clip.events()) {
            // An event at 1 s of a 2 s looping clip sits at 0.5 of each pass. In pass 3 that is
            // 3.5, so a step from 3.4 to 3.6 fires it.
            const double at =
                static_cast<double>(pass) + std::clamp(double(event.time), 0.0, length) / length;
            if (at < from || at >= to) continue;
            const AnimationEvent fired = event;  // handlers may touch the controller
            bool received = false;
            // Handlers added by a callback wait for the next event, because the count is fixed
            // beforehand; the second bound in the loop covers handlers being removed.
            const std::size_t count = handlers_.size();
            for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
                if (handlers_[i].functionName != fired.functionName) continue;
                if (!handlers_[i].owner) continue;
                received = true;
                // The call goes through a copy, since a handler that adds or removes handlers
                // could destroy the function object while it is running.
                const EventHandler call = handlers_[i].call;
                call(fired);
            }
            // Entries of vanished owners are dropped after the loop, so this cleanup does not
            // shift the indices it walks.
            std::erase_if(handlers_, [](const Handler& h) { return !h.owner; });
            if (!received && reportedEvents_.insert(fired.functionName).second)
                log::error("Animator on " + node().path() + ": animation event \"" +
                           fired.functionName + "\" has no receiver");
        }
    }
}

// --- state machines ---

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    // Conditions are joined by "and", so an empty list holds and leaves the decision to the exit
    // time. A condition on an unknown parameter fails.
    for (const auto& c : t.conditions) {
        const auto it = parameters_.find(stringToHash(c.parameter));
        if (it == parameters_.end()) return false;
        const ParameterValue& v = it->second;
        bool holds = false;
        // A mode that does not fit the parameter's type leaves holds false: Equals on a float, for
        // example, does not pass.
        switch (v.type) {
            case Type::Bool:
            case Type::Trigger:
                holds = (c.mode == AnimatorConditionMode::If && v.b) ||
                        (c.mode == AnimatorConditionMode::IfNot && !v.b);
                break;
            case Type::Float:
                holds = (c.mode == AnimatorConditionMode::Greater && v.f > c.threshold) ||
                        (c.mode == AnimatorConditionMode::Less && v.f < c.threshold);
                break;
            case Type::Int: {
                // The threshold is a float, so integers are compared as floats; above 2^24
                // neighbouring values can compare equal.
                const float i = static_cast<float>(v.i);
                holds = (c.mode == AnimatorConditionMode::Greater && i > c.threshold) ||
                        (c.mode == AnimatorConditionMode::Less && i < c.threshold) ||
                        (c.mode == AnimatorConditionMode::Equals && i == c.threshold) ||
                        (c.mode == AnimatorConditionMode::NotEqual && i != c.threshold);
                break;
            }
        }
        if (!holds) return false;
    }
    return true;
}

// Called for the transition that is taken, so triggers seen by rejected transitions stay set for a
// later step.
void Animator::consumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions) {
        const auto it = parameters_.find(stringToHash(c.parameter));
        if (it != parameters_.end() && it->second.type == Type::Trigger) it->second.b = false;
    }
}

const AnimatorController::Transition* Animator::findTransition(int layer, int state, double from,
                                                               double to) {
    const auto& def = controller_->layer(layer);
    const auto& source = controller_->state(layer, state);
    const bool looping = source.clip && source.clip->loop();
    const auto exitReached = [&](const AnimatorController::Transition& t) {
        if (!t.hasExitTime) return true;
        const double e = t.exitTime;
        if (looping && e < 1.0) {
            // The same point of every pass: reached when this step crossed one of them.
            const double k = std::ceil(from - e);
            // The second part accepts an exit time of 0 on the first step even if that step does
            // not move the playhead.
            return k + e < to || (from == 0.0 && e == 0.0);
        }
        // Once passed, this stays true, so the conditions may come true in a later step. In the
        // repeating case above they must hold in the very step that crosses the point.
        return to >= e;
    };
    // Transitions from any state come before the state's own, and the first match in list order
    // wins.
    for (const auto& t : def.anyStateTransitions) {
        // Without this test a condition that stays true would restart the state it has just led
        // to.
        if (t.destination == state && !t.canTransitionToSelf) continue;
        if (exitReached(t) && conditionsHold(t)) return &t;
    }
    for (const auto& t : source.transitions)
        if (exitReached(t) && conditionsHold(t)) return &t;
    return nullptr;
}

void Animator::callBehaviours(int layer, int state, double normalizedTime,
                              void (StateMachineBehaviour::*hook)(Animator&,
                                                                  const AnimatorStateInfo&, int)) {
    if (state < 0) return;
    bool any = false;
    // Looking first avoids building the state info, with its copied name, for states that have no
    // behaviours.
    for (const auto& b : behaviours_)
        if (b.layer == layer && b.state == state) any = true;
    if (!any) return;
    // The info is taken once, so the later behaviours in this round see the same values even if an
    // earlier one calls play().
    const AnimatorStateInfo info = stateInfo(layer, state, normalizedTime);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        const auto& b = behaviours_[i];
        if (b.layer != layer || b.state != state) continue;
        (b.behaviour.get()->*hook)(*this, info, layer);
    }
}

double Animator::advanceState(int layer, int state, double normalizedTime, float seconds) {
    const auto& def = controller_->state(layer, state);
    // A step of 0.1 s at speed 2 through a 0.5 s clip advances the normalized time by 0.4.
    const double to =
        normalizedTime + double(seconds) * double(stateSpeed(def) * speed_) / stateLength(def);
    if (def.clip) fireEvents(*def.clip, normalizedTime, to);
    return to;
}

glm::vec3 Animator::rootDelta(const AnimatorController::State& state, double from, double to,
                              glm::quat& rotation) const {
    rotation = kIdentity;
    const AnimationClip* clip = state.clip.get();
    // Like events, root motion comes from forward playback alone.
    if (!clip || !clip->hasRootMotion() || !(to > from)) return glm::vec3(0.0f);
    const double length = clip->length();
    if (!clip->loop()) {
        // Past the end of a clip that does not loop both values clamp to 1, and the walk below
        // finds nothing to add.
        from = std::clamp(from, 0.0, 1.0);
        to = std::clamp(to, 0.0, 1.0);
    }
    glm::vec3 position(0.0f);
    // Walk the step pass by pass; within a pass the clip's offsets give the motion in
    // the node's frame at the segment's start.
    double t = from;
    int guard = 0;
    // A step from 0.8 to 1.3 of a 2 s loop is walked as 1.6 to 2.0 s and then 0 to 0.6 s.
    // Subtracting the offsets directly across the seam would undo a whole pass of motion. The
    // guard caps one step at 64 segments.
    while (t < to && guard++ < 64) {
        const double passEnd = std::floor(t) + 1.0;
        const double segmentEnd = std::min(to, passEnd);
        const float a = static_cast<float>((t - std::floor(t)) * length);
        const float b = segmentEnd >= passEnd
                            ? static_cast<float>(length)
                            : static_cast<float>((segmentEnd - std::floor(t)) * length);
        // The clip's offsets are relative to the pose at its time 0. Undoing the rotation at the
        // segment's start turns them into motion relative to where the node faces at that moment.
        const glm::quat ra = clip->rootRotationAt(a);
        const glm::quat inv = glm::inverse(ra);
        const glm::vec3 dp = inv * (clip->rootPositionAt(b) - clip->rootPositionAt(a));
        const glm::quat dr = inv * clip->rootRotationAt(b);
        // The position must be added before the rotation is updated, since dp is expressed in the
        // frame at the start of the segment.
        position += rotation * dp;
        rotation = glm::normalize(rotation * dr);
        t = segmentEnd;
    }
    return position;
}

void Animator::enterLayer(int layer, LayerRun& run) {
    const auto& def = controller_->layer(layer);
    if (run.current < 0) {
        // The clamp needs at least one state; advanceLayer() returns earlier for layers that have
        // none.
        run.current = std::clamp(def.defaultState, 0, static_cast<int>(def.states.size()) - 1);
        run.pendingEnter = true;
    }
    while (!run.exitPending.empty()) {
        const int left = run.exitPending.front();
        // The entry is removed before the hook runs, so a play() inside the hook can append to the
        // list without disturbing this loop.
        run.exitPending.erase(run.exitPending.begin());
        // play() queued just the state's index, so its real playhead is no longer known and 1.0 is
        // passed in its place.
        callBehaviours(layer, left, 1.0, &StateMachineBehaviour::onStateExit);
    }
    if (run.pendingEnter) {
        // Cleared before the hook, so that a play() from onStateEnter sets it again and is not
        // lost.
        run.pendingEnter = false;
        callBehaviours(layer, run.current, run.currentTime, &StateMachineBehaviour::onStateEnter);
    }
}

void Animator::finishTransition(int layer, LayerRun& run) {
    // Both values are saved because the next lines overwrite them. The destination keeps the
    // playhead it built up during the blend, and its enter hook has already run, so the exit hook
    // is the one left to call.
    const int left = run.current;
    const double leftTime = run.currentTime;
    run.current = run.next;
    run.currentTime = run.nextTime;
    run.next = -1;
    callBehaviours(layer, left, leftTime, &StateMachineBehaviour::onStateExit);
}

bool Animator::advanceTransition(int layer, LayerRun& run, float seconds, glm::vec3& rootPosition,
                                 glm::quat& rootRotation) {
    if (run.next < 0) return false;
    const double nextFrom = run.nextTime;
    // The incoming state advances through the same function as the current one, so events of both
    // clips fire during a blend.
    run.nextTime = advanceState(layer, run.next, nextFrom, seconds);
    run.transitionElapsed += seconds;
    if (layer == 0) {
        glm::quat nextRotation = kIdentity;
        const glm::vec3 nextPosition =
            rootDelta(controller_->state(layer, run.next), nextFrom, run.nextTime, nextRotation);
        // Root motion crosses over like the pose: 0.1 s into a 0.4 s blend takes a quarter of it
        // from the incoming state.
        const float blend =
            run.transitionDuration > 0.0f
                ? std::clamp(run.transitionElapsed / run.transitionDuration, 0.0f, 1.0f)
                : 1.0f;
        rootPosition = glm::mix(rootPosition, nextPosition, blend);
        rootRotation = nlerpShortest(rootRotation, nextRotation, blend);
    }
    if (run.transitionElapsed < run.transitionDuration) return false;
    finishTransition(layer, run);
    // True is returned just in the step that completes the blend; advanceLayer() uses it to keep
    // the new state from leaving in that same step.
    return true;
}

void Animator::startTransition(int layer, LayerRun& run, int current, double from) {
    const auto* t = findTransition(layer, current, from, run.currentTime);
    if (!t) return;
    // Triggers are reset before the enter hook, so one set again inside that hook survives for the
    // next transition.
    consumeTriggers(*t);
    const int destination = t->destination;
    run.next = destination;
    // The offset is a normalized time: 0.5 starts the destination halfway through its clip.
    run.nextTime = t->offset;
    run.transitionElapsed = 0.0f;
    run.transitionDuration = std::max(0.0f, t->duration);
    callBehaviours(layer, destination, run.nextTime, &StateMachineBehaviour::onStateEnter);
    // The hook above may have called play(), which resets run.next to -1; finishing then would
    // make -1 the current state. With a zero duration the destination's enter hook thus runs
    // before the source's exit hook.
    if (run.next == destination && run.transitionDuration <= 0.0f) finishTransition(layer, run);
}

void Animator::advanceLayer(int layer, float seconds) {
    if (controller_->layer(layer).states.empty()) return;
    auto& run = layers_[static_cast<std::size_t>(layer)];
    enterLayer(layer, run);

    // The index and the time before the advance are kept because startTransition() tests exit
    // times over the whole step, and because a changed index shows that a callback switched
    // states.
    const int current = run.current;
    const double from = run.currentTime;
    run.currentTime = advanceState(layer, current, from, seconds);
    glm::quat rootRotation = kIdentity;
    glm::vec3 rootPosition(0.0f);
    if (layer == 0)
        rootPosition =
            rootDelta(controller_->state(layer, current), from, run.currentTime, rootRotation);
    const bool finished = advanceTransition(layer, run, seconds, rootPosition, rootRotation);
    // Layer 0 alone drives the node; root motion in the clips of other layers is ignored.
    if (layer == 0) {
        rootStepPosition_ = rootPosition;
        rootStepRotation_ = rootRotation;
    }

    // A state just reached by a blend waits a step before it may leave again.
    if (run.next < 0 && !finished && run.current == current && run.exitPending.empty() &&
        !run.pendingEnter)
        startTransition(layer, run, current, from);

    if (run.pendingEnter) return;  // play() from a callback: the new state starts next step
    callBehaviours(layer, run.current, run.currentTime, &StateMachineBehaviour::onStateUpdate);
    // run.next is read after the callback above, so a blend cancelled there gets no update for its
    // destination.
    if (run.next >= 0)
        callBehaviours(layer, run.next, run.nextTime, &StateMachineBehaviour::onStateUpdate);
}

void Animator::advanceLayers(float seconds) {
    // Reset here because an empty layer 0 returns early and would otherwise leave the motion of
    // the previous step in place.
    rootStepPosition_ = glm::vec3(0.0f);
    rootStepRotation_ = kIdentity;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) advanceLayer(l, seconds);
}

// --- pose ---

void Animator::sampleState(int layer, int state, double normalizedTime,
                           std::vector<PoseEntry>& pose, std::vector<char>& touched) const {
    const auto& def = controller_->state(layer, state);
    const AnimationClip* clip = def.clip.get();
    // Nothing is marked as touched, so a state without a clip lets the layers below show through.
    if (!clip) return;
    const auto it = clipBindings_.find(clip);
    if (it == clipBindings_.end()) return;
    const float seconds = clipSeconds(*clip, normalizedTime);
    const auto& tracks = clip->tracks();
    for (std::size_t t = 0; t < tracks.size() && t < it->second.size(); ++t) {
        const int b = it->second[t];
        if (b < 0) continue;
        auto& entry = pose[static_cast<std::size_t>(b)];
        // Rotation and position are replaced separately: a track with just rotations keeps the
        // position already in the pose.
        if (!tracks[t].rotations.empty())
            entry.rotation = AnimationClip::sample(tracks[t].rotations, seconds);
        if (!tracks[t].positions.empty())
            entry.position = AnimationClip::sample(tracks[t].positions, seconds);
        touched[static_cast<std::size_t>(b)] = 1;
    }
}

void Animator::writePose() {
    const std::size_t n = bindings_.size();
    if (n == 0) return;
    // The buffers live in scratch_ so that their storage is reused from step to step.
    auto& pose = scratch_.pose;
    auto& layerPose = scratch_.layerPose;
    auto& nextPose = scratch_.nextPose;
    auto& touched = scratch_.touched;
    auto& nextTouched = scratch_.nextTouched;
    pose.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        pose[i].rotation = bindings_[i].restRotation;
        pose[i].position = bindings_[i].restPosition;
    }
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        const auto& run = layers_[static_cast<std::size_t>(l)];
        if (run.current < 0) continue;
        const float weight = l == 0 ? 1.0f : run.weight;
        if (weight <= 0.0f) continue;
        // The layer starts from the result of the layers below, so a node its clip leaves alone
        // blends with itself.
        layerPose = pose;
        touched.assign(n, 0);
        sampleState(l, run.current, run.currentTime, layerPose, touched);
        if (run.next >= 0) {
            nextPose = pose;
            nextTouched.assign(n, 0);
            sampleState(l, run.next, run.nextTime, nextPose, nextTouched);
            const float blend =
                run.transitionDuration > 0.0f
                    ? std::clamp(run.transitionElapsed / run.transitionDuration, 0.0f, 1.0f)
                    : 1.0f;
            for (std::size_t i = 0; i < n; ++i) {
                // If one of the two states drives a node, the other side of the blend is the pose
                // from below. The node eases in or out and does not jump.
                if (!touched[i] && !nextTouched[i]) continue;
                layerPose[i].rotation =
                    nlerpShortest(layerPose[i].rotation, nextPose[i].rotation, blend);
                layerPose[i].position =
                    glm::mix(layerPose[i].position, nextPose[i].position, blend);
                touched[i] = 1;
            }
        }
        const auto& mask = controller_->layer(l).mask;
        for (std::size_t i = 0; i < n; ++i) {
            if (!touched[i]) continue;
            // A mask limits bones alone; nodes found by path pass it, and an empty mask lets
            // everything through.
            if (bindings_[i].humanBone && !mask.empty() &&
                std::find(mask.begin(), mask.end(), bindings_[i].bone) == mask.end())
                continue;
            // Layers override and do not add: a weight of 0.5 ends halfway between the pose below
            // and this layer's pose.
            pose[i].rotation = nlerpShortest(pose[i].rotation, layerPose[i].rotation, weight);
            pose[i].position = glm::mix(pose[i].position, layerPose[i].position, weight);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Node* target = bindings_[i].node.get();
        // The node may have been destroyed since it was bound.
        if (!target) continue;
        target->setLocalRotation(pose[i].rotation);
        target->setLocalPosition(pose[i].position);
    }
}

void Animator::applyRootMotionStep() {
    Node& self = node();
    const glm::quat rotation = self.rotation();
    // The step's motion is in the node's frame at the start of the step, so the current rotation
    // turns it into world space.
    deltaPosition_ = rotation * rootStepPosition_;
    // Expresses the turn in world space: deltaRotation_ * rotation equals rotation *
    // rootStepRotation_, the value applied below.
    deltaRotation_ = rotation * rootStepRotation_ * glm::inverse(rotation);
    // The deltas are stored before this test, so they are current for the onStateMove hooks even
    // when the node is not moved here.
    if (!applyRootMotion_) return;
    self.setPositionAndRotation(self.position() + deltaPosition_,
                                glm::normalize(rotation * rootStepRotation_));
}

// --- IK ---

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition) {
    // A goal outside the enum's range is ignored by the setters and yields zero or identity from
    // the getters, without a log entry.
    if (validGoal(goal)) goals_[static_cast<std::size_t>(goalIndex(goal))].position = worldPosition;
}
void Animator::setIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation) {
    if (validGoal(goal))
        goals_[static_cast<std::size_t>(goalIndex(goal))].rotation = glm::normalize(worldRotation);
}
// Weights last for a single step, since runIKPass() clears them at its end. A goal that should
// hold must be weighted anew for each step; positions and rotations are kept.
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (validGoal(goal))
        goals_[static_cast<std::size_t>(goalIndex(goal))].positionWeight =
            std::clamp(weight, 0.0f, 1.0f);
}
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (validGoal(goal))
        goals_[static_cast<std::size_t>(goalIndex(goal))].rotationWeight =
            std::clamp(weight, 0.0f, 1.0f);
}
glm::vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
    return validGoal(goal) ? goals_[static_cast<std::size_t>(goalIndex(goal))].position
                           : glm::vec3(0.0f);
}
glm::quat Animator::getIKRotation(AvatarIKGoal goal) const {
    return validGoal(goal) ? goals_[static_cast<std::size_t>(goalIndex(goal))].rotation : kIdentity;
}
float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
    return validGoal(goal) ? goals_[static_cast<std::size_t>(goalIndex(goal))].positionWeight
                           : 0.0f;
}
float Animator::getIKRotationWeight(AvatarIKGoal goal) const {
    return validGoal(goal) ? goals_[static_cast<std::size_t>(goalIndex(goal))].rotationWeight
                           : 0.0f;
}
void Animator::setIKHintPosition(AvatarIKHint hint, const glm::vec3& worldPosition) {
    if (validHint(hint)) hints_[static_cast<std::size_t>(hintIndex(hint))].position = worldPosition;
}
void Animator::setIKHintPositionWeight(AvatarIKHint hint, float weight) {
    if (validHint(hint))
        hints_[static_cast<std::size_t>(hintIndex(hint))].weight = std::clamp(weight, 0.0f, 1.0f);
}
glm::vec3 Animator::getIKHintPosition(AvatarIKHint hint) const {
    return validHint(hint) ? hints_[static_cast<std::size_t>(hintIndex(hint))].position
                           : glm::vec3(0.0f);
}
float Animator::getIKHintPositionWeight(AvatarIKHint hint) const {
    return validHint(hint) ? hints_[static_cast<std::size_t>(hintIndex(hint))].weight : 0.0f;
}
void Animator::setLookAtPosition(const glm::vec3& worldPosition) {
    lookAtPosition_ = worldPosition;
}
// headWeight splits the turn between neck and head: at 0.7 the neck takes 0.3 of it and the head
// makes up the rest. Unlike the weight, it is not cleared after a step.
void Animator::setLookAtWeight(float weight, float headWeight) {
    lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
    lookAtHeadWeight_ = std::clamp(headWeight, 0.0f, 1.0f);
}

void Animator::runIKPass() {
    bool anyPass = false;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        if (!controller_->layer(l).ikPass) continue;
        anyPass = true;
        const auto& run = layers_[static_cast<std::size_t>(l)];
        // Copied first, because a hook that calls play() changes both fields before the second
        // call.
        const int current = run.current;
        const int next = run.next;
        callBehaviours(l, current, run.currentTime, &StateMachineBehaviour::onStateIK);
        if (next >= 0) callBehaviours(l, next, run.nextTime, &StateMachineBehaviour::onStateIK);
        // Receivers are collected as Refs before being called, since one may destroy or disable
        // another; each is checked again just before its turn.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : node().components())
            if (dynamic_cast<AnimatorIKReceiver*>(c.get())) receivers.emplace_back(c.get());
        for (const auto& ref : receivers) {
            Component* c = ref.get();
            if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
            dynamic_cast<AnimatorIKReceiver*>(c)->onAnimatorIK(l);
        }
    }
    // Solved once, after every layer has had its say, so a goal set for a later layer replaces an
    // earlier one.
    if (anyPass) solveIK();
    // Cleared even when no layer has an IK pass, so weights set in vain do not pile up until one
    // does.
    for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0.0f;
    for (auto& h : hints_) h.weight = 0.0f;
    lookAtWeight_ = 0.0f;
}

void Animator::solveIK() {
    struct Chain {
        AvatarIKGoal goal;
        AvatarIKHint hint;
        HumanBodyBones upper, middle, end;
    };
    static constexpr Chain kChains[] = {
        {AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee, HumanBodyBones::LeftUpperLeg,
         HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee, HumanBodyBones::RightUpperLeg,
         HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
        {AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, HumanBodyBones::LeftUpperArm,
         HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, HumanBodyBones::RightUpperArm,
         HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
    };
    for (const auto& chain : kChains) {
        const Goal& g = goals_[static_cast<std::size_t>(goalIndex(chain.goal))];
        // A chain with no weight keeps the pose the clips gave it.
        if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) continue;
        Node* upper = skeleton_.bone(chain.upper);
        Node* middle = skeleton_.bone(chain.middle);
        Node* end = skeleton_.bone(chain.end);
        // A rig that lacks a bone of the chain skips that limb and still gets the others.
        if (!upper || !middle || !end) continue;
        const Hint& h = hints_[static_cast<std::size_t>(hintIndex(chain.hint))];
        TwoBoneIK::Goal goal;
        goal.position = g.position;
        goal.rotation = g.rotation;
        goal.positionWeight = g.positionWeight;
        goal.rotationWeight = g.rotationWeight;
        goal.hint = h.position;
        goal.hintWeight = h.weight;
        TwoBoneIK::solve(*upper, *middle, *end, goal);
    }

    Node* head = skeleton_.bone(HumanBodyBones::Head);
    if (lookAtWeight_ <= 0.0f || !head) return;
    const glm::vec3 face = head->rotation() * headFaceLocal_;
    const glm::vec3 toTarget = lookAtPosition_ - head->position();
    // A target practically at the head's position gives no usable direction.
    if (glm::length(toTarget) < 1e-4f) return;
    const glm::quat turn = TwoBoneIK::turnTowards(face, toTarget, lookAtWeight_, kLookAtMaxDegrees);
    // The final facing is fixed before the neck moves, so it stays the aim for the head
    // afterwards.
    const glm::vec3 wanted = turn * face;
    if (Node* neck = skeleton_.bone(HumanBodyBones::Neck)) {
        const glm::quat neckTurn = nlerpShortest(kIdentity, turn, 1.0f - lookAtHeadWeight_);
        neck->setRotation(glm::normalize(neckTurn * neck->rotation()));
    }
    // If the head hangs below the neck, turning the neck has already carried the face along.
    // Measuring it again leaves just the remainder for the head; using the first value would turn
    // too far.
    const glm::vec3 faceNow = head->rotation() * headFaceLocal_;
    // Weight and angle limit are already contained in `wanted`, so this call passes full weight
    // and 180 degrees to reach it.
    head->setRotation(
        glm::normalize(TwoBoneIK::turnTowards(faceNow, wanted, 1.0f, 180.0f) * head->rotation()));
}

// --- step ---

void Animator::step(float seconds) {
    // Also stops a callback from starting a step within the step.
    if (!controller_ || stepping_) return;
    stepping_ = true;
    // Must come before writePose(), because the rest pose is read from the nodes as they stand.
    if (!bound_) bindClips();
    advanceLayers(seconds);
    writePose();
    // Root motion goes before the IK pass: goals are in world space, and moving the node
    // afterwards would drag hands and feet off them.
    applyRootMotionStep();
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        const auto& run = layers_[static_cast<std::size_t>(l)];
        // The move hooks run between the two, with the new pose written and the deltas ready, so
        // movement they make is also in place before IK.
        callBehaviours(l, run.current, run.currentTime, &StateMachineBehaviour::onStateMove);
        if (run.next >= 0)
            callBehaviours(l, run.next, run.nextTime, &StateMachineBehaviour::onStateMove);
    }
    runIKPass();
    stepping_ = false;
}

}  // namespace engine
