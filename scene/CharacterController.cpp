#include "scene/CharacterController.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/math/Euler.h"
#include "simulation/Falling.h"
#include "simulation/JugglingState.h"

namespace game {
namespace {

using engine::AnimationClip;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::HumanBodyBones;
using Bool = engine::AnimatorControllerParameterType;

// A clip from keyed Euler poses of a few bones: {time, {{bone, euler degrees}, ...}}.
struct Key {
    float time;
    // An initializer_list does not own its elements, so a Key is good only within the call it is
    // written in and must not be stored.
    std::initializer_list<std::pair<HumanBodyBones, glm::vec3>> bones;
};

// Turns each pose into one rotation key per bone it names. A bone left out of a pose gets no key
// at that time, and a bone named in no pose has none in the clip at all.
std::shared_ptr<AnimationClip> clip(const std::string& name, float length, bool loop,
                                    std::initializer_list<Key> keys) {
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    for (const Key& k : keys)
        for (const auto& [bone, euler] : k.bones)
            c->addRotationKey(bone, k.time, engine::fromEuler(euler));
    return c;
}

// The function name is a plain string, so renaming an event here also means renaming it wherever
// it is received.
void event(AnimationClip& c, float time, const char* name, int value = 0) {
    engine::AnimationEvent e;
    e.time = time;
    e.functionName = name;
    e.intParameter = value;
    c.addEvent(e);
}

// The mannequin's bones turn in its own frame (built facing +z, arms hanging): +x pitch
// swings an arm forward and up.
constexpr HumanBodyBones LUA = HumanBodyBones::LeftUpperArm, RUA = HumanBodyBones::RightUpperArm,
                         LLA = HumanBodyBones::LeftLowerArm, RLA = HumanBodyBones::RightLowerArm,
                         SPINE = HumanBodyBones::Spine, HEAD = HumanBodyBones::Head,
                         HIPS = HumanBodyBones::Hips;

// The threshold is a filler 0: If and IfNot test whether a bool or trigger is set, not a number.
void cond(AnimatorController::Transition& t, AnimatorConditionMode mode, const char* p) {
    t.conditions.push_back({mode, p, 0.0f});
}

struct Clips {
    std::shared_ptr<AnimationClip> idle, win, jump, fallBwd, fallFwd, cry, retry, laugh, posed,
        clap, juggle;
};

// How an act ends: the win and its jump, the two falls, crying and the retry.
void endOfActClips(Clips& k) {
    // The arms get there at 0.5 s of 1.2, and the later part of the clip has no further keys. Left
    // and right mirror each other by opposite signs on z.
    k.win = clip("Win", 1.2f, false,
                 {{0.0f, {{LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}}},
                  {0.5f, {{LUA, {170, 0, -20}}, {RUA, {170, 0, 20}}}}});
    // Starts with the arm angles Win ends on, 170 and 20 degrees, so the blend from Win to Jump
    // does not make the arms jerk.
    k.jump = clip("Jump", 0.8f, false,
                  {{0.0f, {{LUA, {170, 0, -20}}, {RUA, {170, 0, 20}}, {SPINE, {0, 0, 0}}}},
                   {0.4f, {{LUA, {175, 0, -30}}, {RUA, {175, 0, 30}}, {SPINE, {-5, 0, 0}}}}});
    // Only one arm is keyed in each fall, the left one here and the right one in FallFwd, and only
    // at 0.6 s.
    k.fallBwd =
        clip("FallBwd", 1.0f, false,
             {{0.0f, {{SPINE, {0, 0, 0}}}}, {0.6f, {{SPINE, {-25, 0, 0}}, {LUA, {60, 0, -40}}}}});
    // Both falls send "stand" with 0 as they begin, while Idle sends it with 1.
    event(*k.fallBwd, 0.0f, "stand", 0);
    // Timed with the last spine key, when the backward tilt is complete; move the two together.
    event(*k.fallBwd, 0.6f, "land");
    k.fallFwd =
        clip("FallFwd", 1.0f, false,
             {{0.0f, {{SPINE, {0, 0, 0}}}}, {0.6f, {{SPINE, {30, 0, 0}}, {RUA, {60, 0, 40}}}}});
    event(*k.fallFwd, 0.0f, "stand", 0);
    event(*k.fallFwd, 0.6f, "land");
    k.cry = clip("Cry", 2.0f, false,
                 {{0.0f, {{HEAD, {0, 0, 0}}, {LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}}},
                  {0.6f,
                   {{HEAD, {25, 0, 0}},
                    {LUA, {70, 0, 10}},
                    {RUA, {70, 0, -10}},
                    {LLA, {80, 0, 0}},
                    {RLA, {80, 0, 0}}}}});
    // Comes 0.1 s before the arms and head reach their final pose.
    event(*k.cry, 0.5f, "cry");
    // The last keys sit exactly at the clip's length and bring the arms and elbows back to zero,
    // so the gesture is over when the clip is.
    k.retry = clip(
        "Retry", 1.4f, false,
        {{0.0f, {{LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}}},
         {0.5f, {{LUA, {20, 0, -35}}, {RUA, {20, 0, 35}}, {LLA, {60, 0, 0}}, {RLA, {60, 0, 0}}}},
         {1.4f, {{LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}, {LLA, {0, 0, 0}}, {RLA, {0, 0, 0}}}}});
    event(*k.retry, 1.0f, "laugh");
}

// Standing, laughing, posing and clapping.
void playClips(Clips& k) {
    // At rest the arms hang a little away from the body, elbows soft, so the hands clear
    // the hips and a flared skirt.
    const glm::vec3 leftArm(0, 0, -7), rightArm(0, 0, 7), elbow(10, 0, 0);
    // She breathes (the chest rises every three seconds) and shifts her weight from one leg
    // to the other and back over six, the head staying level, so she never stands frozen.
    const glm::vec3 level(0, 0, 0);
    k.idle = clip(
        "Idle", 6.0f, true,
        {{0.0f, {{SPINE, level}, {HIPS, level}, {HEAD, level}, {LUA, leftArm}, {RUA, rightArm}}},
         {1.5f,
          {{SPINE, {1.5f, 0, 1.0f}},
           {HIPS, {0, 2.0f, -1.6f}},
           {HEAD, {0, 0, 0.6f}},
           {LUA, leftArm},
           {RUA, rightArm}}},
         {3.0f, {{SPINE, level}, {HIPS, level}, {HEAD, level}, {LUA, leftArm}, {RUA, rightArm}}},
         {4.5f,
          {{SPINE, {1.5f, 0, -1.0f}},
           {HIPS, {0, -2.0f, 1.6f}},
           {HEAD, {0, 0, -0.6f}},
           {LUA, leftArm},
           {RUA, rightArm}}},
         {6.0f, {{SPINE, level}, {HIPS, level}, {HEAD, level}, {LUA, leftArm}, {RUA, rightArm}}}});
    for (HumanBodyBones forearm : {LLA, RLA})
        k.idle->addRotationKey(forearm, 0.0f, engine::fromEuler(elbow));
    event(*k.idle, 0.0f, "stand", 1);
    k.laugh = clip("Laugh", 1.2f, false,
                   {{0.0f, {{SPINE, {0, 0, 0}}, {HEAD, {0, 0, 0}}}},
                    {0.3f, {{SPINE, {-6, 0, 0}}, {HEAD, {-15, 0, 0}}}},
                    {0.6f, {{SPINE, {-2, 0, 0}}, {HEAD, {-5, 0, 0}}}},
                    {1.2f, {{SPINE, {0, 0, 0}}, {HEAD, {0, 0, 0}}}}});
    k.posed = clip("Pose", 1.5f, false,
                   {{0.0f, {{LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}, {HIPS, {0, 0, 0}}}},
                    {0.5f, {{LUA, {90, 0, -60}}, {RUA, {20, 0, 10}}, {HIPS, {0, 15, 0}}}},
                    {1.5f, {{LUA, {0, 0, 0}}, {RUA, {0, 0, 0}}, {HIPS, {0, 0, 0}}}}});
    k.clap = clip(
        "Clap", 0.5f, true,
        {{0.0f, {{LUA, {75, 0, 0}}, {RUA, {75, 0, 0}}, {LLA, {20, 0, 0}}, {RLA, {20, 0, 0}}}},
         {0.25f, {{LUA, {80, 30, 0}}, {RUA, {80, -30, 0}}, {LLA, {25, 0, 0}}, {RLA, {25, 0, 0}}}},
         {0.5f, {{LUA, {75, 0, 0}}, {RUA, {75, 0, 0}}, {LLA, {20, 0, 0}}, {RLA, {20, 0, 0}}}}});
    event(*k.clap, 0.25f, "clapEvent", 0);
    // Juggling, the arms follow the hands through IK; the body under them still breathes and
    // sways a little with the rhythm of the throws.
    k.juggle = clip("JuggleBody", 4.0f, true,
                    {{0.0f, {{SPINE, {0, 0, 0}}, {HIPS, {0, 0, 0}}}},
                     {1.0f, {{SPINE, {1.0f, 0, 0.6f}}, {HIPS, {0, 0, -0.9f}}}},
                     {2.0f, {{SPINE, {0, 0, 0}}, {HIPS, {0, 0, 0}}}},
                     {3.0f, {{SPINE, {1.0f, 0, -0.6f}}, {HIPS, {0, 0, 0.9f}}}},
                     {4.0f, {{SPINE, {0, 0, 0}}, {HIPS, {0, 0, 0}}}}});
}

// Layer 0: the body.
void addBaseLayer(AnimatorController& c, const Clips& k) {
    const int base = c.addLayer("Base");
    c.layer(base).ikPass = true;
    const int sIdle = c.addState(base, "Idle", k.idle);
    const int sJuggling = c.addState(base, "Juggling", k.juggle);
    c.addBehaviour<JugglingState>(base, sJuggling);
    const int sWin = c.addState(base, "Win", k.win);
    const int sJump = c.addState(base, "Jump", k.jump);
    const int sFallBwd = c.addState(base, "FallBwd", k.fallBwd);
    const int sFallFwd = c.addState(base, "FallFwd", k.fallFwd);
    const int sCry = c.addState(base, "Cry", k.cry);
    const int sRetry = c.addState(base, "Retry", k.retry);
    const int sLaugh = c.addState(base, "Laugh", k.laugh);
    const int sPose = c.addState(base, "Pose", k.posed);

    // Off the ball: each frame the fall takes a fifth of the height left, so the character
    // is down within half a second and comes to rest on the floor.
    for (int s : {sFallBwd, sFallFwd})
        c.addBehaviour<Falling>(base, s, engine::AnimationCurve::constant(0.2f));
    cond(c.addAnyStateTransition(base, sFallBwd, 0.1f), AnimatorConditionMode::If, "FallBwd");
    cond(c.addAnyStateTransition(base, sFallFwd, 0.1f), AnimatorConditionMode::If, "FallFwd");
    // Reset always lands in Idle, even from Idle, so that the trigger is used up at once.
    auto& reset = c.addAnyStateTransition(base, sIdle, 0.2f);
    reset.canTransitionToSelf = true;
    cond(reset, AnimatorConditionMode::If, "Reset");
    cond(c.addTransition(base, sIdle, sJuggling, 0.2f), AnimatorConditionMode::If, "Juggle");
    cond(c.addTransition(base, sJuggling, sIdle, 0.3f), AnimatorConditionMode::IfNot, "Juggle");
    for (int from : {sIdle, sJuggling}) {
        cond(c.addTransition(base, from, sWin, 0.25f), AnimatorConditionMode::If, "Win");
        cond(c.addTransition(base, from, sCry, 0.25f), AnimatorConditionMode::If, "Cry");
        cond(c.addTransition(base, from, sRetry, 0.25f), AnimatorConditionMode::If, "Retry");
    }
    auto& toJump = c.addTransition(base, sWin, sJump, 0.2f);
    toJump.hasExitTime = true;
    toJump.exitTime = 1.0f;
    cond(c.addTransition(base, sWin, sIdle, 0.3f), AnimatorConditionMode::IfNot, "Win");
    cond(c.addTransition(base, sJump, sIdle, 0.3f), AnimatorConditionMode::IfNot, "Win");
    cond(c.addTransition(base, sCry, sIdle, 0.3f), AnimatorConditionMode::IfNot, "Cry");
    cond(c.addTransition(base, sRetry, sIdle, 0.3f), AnimatorConditionMode::IfNot, "Retry");
    cond(c.addTransition(base, sIdle, sLaugh, 0.2f), AnimatorConditionMode::If, "Laugh");
    cond(c.addTransition(base, sIdle, sPose, 0.2f), AnimatorConditionMode::If, "Pose");
    for (int s : {sLaugh, sPose}) {
        auto& back = c.addTransition(base, s, sIdle, 0.3f);
        back.hasExitTime = true;
        back.exitTime = 1.0f;
    }
}

// Layers 1 and 2: the hands close around what they hold.
void addHandLayers(AnimatorController& c) {
    for (const char* side : {"Left", "Right"}) {
        const int layer = c.addLayer(std::string(side) + "Hand");
        // The mask confines the layer to one hand, so each hand opens and closes independently of
        // the other and of the body.
        c.layer(layer).mask = {side[0] == 'L' ? HumanBodyBones::LeftHand
                                              : HumanBodyBones::RightHand};
        const int open = c.addState(layer, "Open");
        const int closed = c.addState(layer, "Closed");
        // Gives "LeftHold" or "RightHold", which must match the names declared in
        // buildCharacterController.
        const std::string hold = std::string(side) + "Hold";
        cond(c.addTransition(layer, open, closed, 0.1f), AnimatorConditionMode::If, hold.c_str());
        cond(c.addTransition(layer, closed, open, 0.1f), AnimatorConditionMode::IfNot,
             hold.c_str());
    }
}

// Layer 3: the clap, over the arms only.
void addClapLayer(AnimatorController& c, std::shared_ptr<AnimationClip> clip) {
    const int clapLayer = c.addLayer("Clap");
    c.layer(clapLayer).mask = {
        LUA, RUA, LLA, RLA, HumanBodyBones::LeftHand, HumanBodyBones::RightHand};
    // Empty has no clip and so no arm poses of its own. Since the layer listens only to "Clap",
    // clapping can start or stop whatever state the body is in.
    const int sEmpty = c.addState(clapLayer, "Empty");
    const int sClap = c.addState(clapLayer, "Clap", std::move(clip));
    cond(c.addTransition(clapLayer, sEmpty, sClap, 0.1f), AnimatorConditionMode::If, "Clap");
    cond(c.addTransition(clapLayer, sClap, sEmpty, 0.15f), AnimatorConditionMode::IfNot, "Clap");
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> buildCharacterController() {
    auto c = std::make_shared<AnimatorController>();
    // These keep their value until game code changes it, which suits states that last, such as
    // juggling or holding a prop.
    for (const char* b : {"Juggle", "InAir", "Clap", "Win", "Cry", "Retry", "FallBwd", "FallFwd",
                          "LeftHold", "RightHold"})
        c->addParameter(b, Bool::Bool);
    // Triggers are used up by the transition they fire, which suits one-off requests.
    for (const char* t : {"Reset", "Pose", "Laugh"}) c->addParameter(t, Bool::Trigger);

    Clips clips;
    endOfActClips(clips);
    playClips(clips);
    // Keep this order: it makes the body layer 0, the hands 1 and 2, and the clap 3.
    addBaseLayer(*c, clips);
    addHandLayers(*c);
    addClapLayer(*c, clips.clap);
    return c;
}

}  // namespace game
