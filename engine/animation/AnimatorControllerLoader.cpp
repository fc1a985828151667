/*
 * Turns parsed JSON into animation clips and layered state-machine controllers. Each public entry
 * point hands the data to a reader that pulls values through small typed helpers, and the first
 * bad value throws BadContent with a text saying where it was found. A controller is read in
 * dependency order: parameters first, then for each layer its states, and last that layer's
 * transitions, which refer to states and parameters by name. Clip and behaviour names are resolved
 * against the tables the caller passes in. The caller gets a fully read object or nullptr, not a
 * half-read one.
 */
#include "engine/animation/AnimatorControllerLoader.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Euler.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown inside the loader only, caught at its entry points.
struct BadContent : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reference points into the caller's JSON, so it is usable only while that document lives. A
// key holding null counts as present.
const json& member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key))
        throw BadContent(where + ": \"" + key + "\" is missing");
    return object.at(key);
}

// An absent key gives the fallback, but a present key of the wrong type, null included, throws
// instead of falling back. T comes from the fallback argument, so 1.0f asks for a float and 0 for
// an int.
template <class T>
T valueOr(const json& object, const char* key, T fallback, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) return fallback;
    const json& v = object.at(key);
    // bool is tested first because it also counts as arithmetic; otherwise true and false would be
    // refused as non-numbers.
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) throw BadContent(where + ": \"" + key + "\" must be true or false");
        return v.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!v.is_number()) throw BadContent(where + ": \"" + key + "\" must be a number");
        return v.get<T>();
    } else {
        if (!v.is_string()) throw BadContent(where + ": \"" + key + "\" must be a text");
        return v.get<T>();
    }
}

std::string text(const json& object, const char* key, const std::string& where) {
    const json& v = member(object, key, where);
    if (!v.is_string()) throw BadContent(where + ": \"" + key + "\" must be a text");
    return v.get<std::string>();
}

const json& arrayOrEmpty(const json& object, const char* key, const std::string& where) {
    // Static because a reference to it is returned, and callers loop over it after the call has
    // ended.
    static const json empty = json::array();
    if (!object.is_object() || !object.contains(key)) return empty;
    const json& v = object.at(key);
    if (!v.is_array()) throw BadContent(where + ": \"" + key + "\" must be a list");
    return v;
}

// [t, x, y, z]
glm::vec4 key4(const json& k, const std::string& where) {
    if (!k.is_array() || k.size() != 4) throw BadContent(where + ": a key must be [time, x, y, z]");
    glm::vec4 out;
    for (int i = 0; i < 4; ++i) {
        if (!k[static_cast<std::size_t>(i)].is_number())
            throw BadContent(where + ": a key must hold numbers");
        out[i] = k[static_cast<std::size_t>(i)].get<float>();
    }
    return out;
}

HumanBodyBones bone(const std::string& name, const std::string& where) {
    const auto b = humanBoneFromName(name);
    if (!b) throw BadContent(where + ": no humanoid bone \"" + name + "\"");
    return *b;
}

AnimatorControllerParameterType parameterType(const std::string& name, const std::string& where) {
    using T = AnimatorControllerParameterType;
    if (name == "float") return T::Float;
    if (name == "int") return T::Int;
    if (name == "bool") return T::Bool;
    if (name == "trigger") return T::Trigger;
    throw BadContent(where + ": unknown parameter type \"" + name + "\"");
}

AnimatorConditionMode conditionMode(const std::string& name, const std::string& where) {
    using M = AnimatorConditionMode;
    if (name == "if") return M::If;
    if (name == "ifNot") return M::IfNot;
    if (name == "greater") return M::Greater;
    if (name == "less") return M::Less;
    if (name == "equals") return M::Equals;
    if (name == "notEqual") return M::NotEqual;
    throw BadContent(where + ": unknown condition \"" + name + "\"");
}

// Name and length are checked first because the clip is constructed from them and later error
// texts carry the name. Keys and events are added in the order the data lists them; nothing here
// sorts them or compares their times with the length.
std::shared_ptr<AnimationClip> readClip(const json& data) {
    const std::string name = text(data, "name", "clip");
    const std::string where = "clip \"" + name + "\"";
    const float length = valueOr(data, "length", 1.0f, where);
    // Written as a negated test so that a NaN is refused along with zero and negative values.
    if (!(length > 0.0f)) throw BadContent(where + ": \"length\" must be above 0");
    auto clip = std::make_shared<AnimationClip>(name, length, valueOr(data, "loop", false, where));
    for (const json& track : arrayOrEmpty(data, "tracks", where)) {
        // A track with both keys counts as a bone track and its "path" is ignored; one with
        // neither fails on the missing "path".
        const bool byBone = track.is_object() && track.contains("bone");
        const std::string target = byBone ? text(track, "bone", where) : text(track, "path", where);
        const std::string at = where + ", track \"" + target + "\"";
        for (const json& k : arrayOrEmpty(track, "rotations", at)) {
            const glm::vec4 v = key4(k, at);
            // The time sits in x, so the angles start at y: the key [0.4, 90, 0, 0] means 90, 0, 0
            // at 0.4 seconds.
            const glm::quat q = fromEuler(v.y, v.z, v.w);
            if (byBone) {
                clip->addRotationKey(bone(target, at), v.x, q);
            } else {
                clip->addRotationKey(target, v.x, q);
            }
        }
        for (const json& k : arrayOrEmpty(track, "positions", at)) {
            const glm::vec4 v = key4(k, at);
            if (byBone) {
                clip->addPositionKey(bone(target, at), v.x, glm::vec3(v.y, v.z, v.w));
            } else {
                clip->addPositionKey(target, v.x, glm::vec3(v.y, v.z, v.w));
            }
        }
    }
    if (data.contains("root")) {
        const json& root = data.at("root");
        for (const json& k : arrayOrEmpty(root, "positions", where + ", root")) {
            const glm::vec4 v = key4(k, where + ", root");
            clip->addRootPositionKey(v.x, glm::vec3(v.y, v.z, v.w));
        }
        for (const json& k : arrayOrEmpty(root, "rotations", where + ", root")) {
            const glm::vec4 v = key4(k, where + ", root");
            clip->addRootRotationKey(v.x, fromEuler(v.y, v.z, v.w));
        }
    }
    for (const json& e : arrayOrEmpty(data, "events", where)) {
        AnimationEvent event;
        event.functionName = text(e, "function", where + ", event");
        const std::string at = where + ", event \"" + event.functionName + "\"";
        event.time = valueOr(e, "time", 0.0f, at);
        event.intParameter = valueOr(e, "int", 0, at);
        event.floatParameter = valueOr(e, "float", 0.0f, at);
        event.stringParameter = valueOr(e, "string", std::string(), at);
        clip->addEvent(std::move(event));
    }
    return clip;
}

// Needs the layer's states and the controller's parameters to be in place already, since it looks
// them up by name. State names are resolved here, and the transition keeps only the index of its
// destination.
void readTransition(AnimatorController& c, int layer, const json& data, const std::string& where) {
    const std::string fromName = text(data, "from", where);
    const std::string toName = text(data, "to", where);
    const std::string at = where + ", transition " + fromName + " -> " + toName;
    const int to = c.findState(layer, toName);
    if (to < 0) throw BadContent(at + ": no state \"" + toName + "\"");
    const float duration = valueOr(data, "duration", 0.25f, at);
    AnimatorController::Transition* t = nullptr;
    // "any" is reserved as a source: a state of that name could be a destination but not the start
    // of a transition.
    if (fromName == "any") {
        t = &c.addAnyStateTransition(layer, to, duration);
    } else {
        const int from = c.findState(layer, fromName);
        if (from < 0) throw BadContent(at + ": no state \"" + fromName + "\"");
        t = &c.addTransition(layer, from, to, duration);
    }
    // t points into the controller's own transition list, so it holds only until another
    // transition is added there; nothing below adds one.
    t->hasExitTime = valueOr(data, "hasExitTime", false, at);
    t->exitTime = valueOr(data, "exitTime", 1.0f, at);
    t->offset = valueOr(data, "offset", 0.0f, at);
    t->canTransitionToSelf = valueOr(data, "canTransitionToSelf", false, at);
    for (const json& k : arrayOrEmpty(data, "conditions", at)) {
        AnimatorController::Condition condition;
        condition.parameter = text(k, "parameter", at);
        if (!c.findParameter(Animator::stringToHash(condition.parameter)))
            throw BadContent(at + ": no parameter \"" + condition.parameter + "\"");
        // The fallback is spelled as std::string because valueOr deduces its type from it; a bare
        // literal would make T a const char pointer.
        condition.mode = conditionMode(valueOr(k, "mode", std::string("if"), at), at);
        condition.threshold = valueOr(k, "threshold", 0.0f, at);
        t->conditions.push_back(std::move(condition));
    }
}

std::shared_ptr<AnimatorController> readController(
    const json& data, const AnimatorControllerLoader::Clips& clips,
    const AnimatorControllerLoader::Behaviours& behaviours) {
    if (!data.is_object()) throw BadContent("controller: expected an object");
    auto c = std::make_shared<AnimatorController>();
    for (const json& p : arrayOrEmpty(data, "parameters", "controller")) {
        const std::string name = text(p, "name", "controller, parameter");
        const std::string at = "parameter \"" + name + "\"";
        // On a repeated name addParameter would hand back the first parameter, and the second
        // definition could then overwrite its default, so a repeat is refused before the call.
        if (c->findParameter(Animator::stringToHash(name)))
            throw BadContent(at + ": defined twice");
        auto& param = c->addParameter(name, parameterType(text(p, "type", at), at));
        if (p.contains("default")) {
            const json& d = p.at("default");
            if (d.is_boolean()) {
                param.defaultBool = d.get<bool>();
            } else if (d.is_number()) {
                // A number fills both fields whatever the declared type: 2.7 gives 2.7 as the
                // float and 2 as the int.
                param.defaultFloat = d.get<float>();
                param.defaultInt = d.get<int>();
            } else {
                throw BadContent(at + ": \"default\" must be a number or true or false");
            }
        }
    }
    const json& layers = arrayOrEmpty(data, "layers", "controller");
    if (layers.empty()) throw BadContent("controller: no layers");
    for (const json& l : layers) {
        const std::string name = text(l, "name", "controller, layer");
        const std::string where = "layer \"" + name + "\"";
        const int layer = c->addLayer(name, valueOr(l, "weight", 1.0f, where));
        auto& def = c->layer(layer);
        def.ikPass = valueOr(l, "ikPass", false, where);
        for (const json& m : arrayOrEmpty(l, "mask", where)) {
            if (!m.is_string()) throw BadContent(where + ": a mask lists bone names");
            def.mask.push_back(bone(m.get<std::string>(), where));
        }
        const json& states = arrayOrEmpty(l, "states", where);
        if (states.empty()) throw BadContent(where + ": no states");
        for (const json& s : states) {
            const std::string stateName = text(s, "name", where + ", state");
            const std::string at = where + ", state \"" + stateName + "\"";
            // Transitions and the default state refer to states by name, so a name may stand for
            // only one state in a layer. Another layer may reuse it.
            if (c->findState(layer, stateName) >= 0) throw BadContent(at + ": defined twice");
            std::shared_ptr<const AnimationClip> clip;
            if (s.contains("clip")) {
                const std::string clipName = text(s, "clip", at);
                const auto it = clips.find(clipName);
                if (it == clips.end()) throw BadContent(at + ": no clip \"" + clipName + "\"");
                clip = it->second;
            }
            const int state = c->addState(layer, stateName, clip, valueOr(s, "speed", 1.0f, at));
            // Fetched anew for each state, since adding the next one may move the layer's states
            // in memory.
            auto& st = c->state(layer, state);
            st.speedParameter = valueOr(s, "speedParameter", std::string(), at);
            if (!st.speedParameter.empty()) {
                const auto* p = c->findParameter(Animator::stringToHash(st.speedParameter));
                if (!p || p->type != AnimatorControllerParameterType::Float)
                    throw BadContent(at + ": no float parameter \"" + st.speedParameter + "\"");
            }
            for (const json& b : arrayOrEmpty(s, "behaviours", at)) {
                if (!b.is_string()) throw BadContent(at + ": behaviours are listed by name");
                const auto it = behaviours.find(b.get<std::string>());
                if (it == behaviours.end())
                    throw BadContent(at + ": no behaviour \"" + b.get<std::string>() + "\"");
                // Only the factory is copied; no behaviour is created here, so each animator can
                // make its own instances.
                st.behaviours.push_back(it->second);
            }
        }
        if (l.contains("defaultState")) {
            const std::string first = text(l, "defaultState", where);
            // An unknown name briefly leaves -1 here, but the throw that follows discards the
            // whole controller. Without this key the first state listed remains the default, as
            // addState set it.
            def.defaultState = c->findState(layer, first);
            if (def.defaultState < 0) throw BadContent(where + ": no state \"" + first + "\"");
        }
        // Read after the whole state list, so a transition may name a state that appears anywhere
        // in it. Transitions are added in listed order, which is the order in which they are
        // tried.
        for (const json& t : arrayOrEmpty(l, "transitions", where))
            readTransition(*c, layer, t, where);
    }
    return c;
}

}  // namespace

// Catching std::exception covers BadContent as well as what the JSON library throws. A partly
// filled clip is released as the stack unwinds.
std::shared_ptr<AnimationClip> AnimatorControllerLoader::clipFromJson(const json& data) {
    try {
        return readClip(data);
    } catch (const std::exception& e) {
        log::error(std::string("animation data: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> AnimatorControllerLoader::controllerFromJson(
    const json& data, const Clips& clips, const Behaviours& behaviours) {
    try {
        return readController(data, clips, behaviours);
    } catch (const std::exception& e) {
        log::error(std::string("animation data: ") + e.what());
        return nullptr;
    }
}

}  // namespace engine
