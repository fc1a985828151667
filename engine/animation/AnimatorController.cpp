/*
 * Builds and looks up the data an animator plays: parameters, and layers holding states and the
 * transitions between them. Everything is appended and then addressed by its position, so the
 * index an add call returns is the handle that later calls take. States must exist before a
 * transition can lead to them, and a layer before its states. Parameters are matched by name hash,
 * while states and layers are matched by their text.
 */
#include "engine/animation/AnimatorController.h"

#include <cassert>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine {

// A repeated name logs an error and returns the parameter already stored, which keeps its first
// type; the type passed the second time is ignored. Since only hashes are compared, two names with
// the same hash count as one parameter.
AnimatorController::Parameter& AnimatorController::addParameter(
    std::string name, AnimatorControllerParameterType type) {
    const int hash = Animator::stringToHash(name);
    for (auto& p : parameters_) {
        if (p.nameHash == hash) {
            log::error("AnimatorController: parameter \"" + name + "\" is defined twice");
            return p;
        }
    }
    Parameter p;
    p.name = std::move(name);
    p.nameHash = hash;
    p.type = type;
    parameters_.push_back(std::move(p));
    return parameters_.back();
}

const AnimatorController::Parameter* AnimatorController::findParameter(int nameHash) const {
    for (const auto& p : parameters_)
        if (p.nameHash == nameHash) return &p;
    return nullptr;
}

int AnimatorController::addLayer(std::string name, float defaultWeight) {
    Layer layer;
    layer.name = std::move(name);
    layer.defaultWeight = defaultWeight;
    layers_.push_back(std::move(layer));
    return layerCount() - 1;
}

int AnimatorController::addState(int layerIndex, std::string name,
                                 std::shared_ptr<const AnimationClip> clip, float speed) {
    State s;
    // The hash must be taken before the name is moved from on the next line.
    s.nameHash = Animator::stringToHash(name);
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    auto& states = layer(layerIndex).states;
    states.push_back(std::move(s));
    return static_cast<int>(states.size()) - 1;
}

// The destination is checked before anything is stored: in a layer with 2 states, `to` may be 0 or
// 1. The returned reference is to the stored transition, so the caller can go on to configure it
// in place.
AnimatorController::Transition& AnimatorController::addTransition(int layerIndex, int from, int to,
                                                                  float duration) {
    assert(to >= 0 && to < static_cast<int>(layer(layerIndex).states.size()));
    Transition t;
    t.destination = to;
    t.duration = duration;
    auto& list = state(layerIndex, from).transitions;
    list.push_back(std::move(t));
    return list.back();
}

AnimatorController::Transition& AnimatorController::addAnyStateTransition(int layerIndex, int to,
                                                                          float duration) {
    assert(to >= 0 && to < static_cast<int>(layer(layerIndex).states.size()));
    Transition t;
    t.destination = to;
    t.duration = duration;
    // Kept on the layer instead of on a state, so there is no source index to give.
    auto& list = layer(layerIndex).anyStateTransitions;
    list.push_back(std::move(t));
    return list.back();
}

AnimatorController::Layer& AnimatorController::layer(int index) {
    // A precondition, not a runtime check: with NDEBUG defined the assert disappears and a bad
    // index goes straight to the subscript.
    assert(index >= 0 && index < layerCount());
    return layers_[static_cast<std::size_t>(index)];
}

const AnimatorController::Layer& AnimatorController::layer(int index) const {
    assert(index >= 0 && index < layerCount());
    return layers_[static_cast<std::size_t>(index)];
}

AnimatorController::State& AnimatorController::state(int layerIndex, int index) {
    auto& states = layer(layerIndex).states;
    assert(index >= 0 && index < static_cast<int>(states.size()));
    return states[static_cast<std::size_t>(index)];
}

const AnimatorController::State& AnimatorController::state(int layerIndex, int index) const {
    const auto& states = layer(layerIndex).states;
    assert(index >= 0 && index < static_cast<int>(states.size()));
    return states[static_cast<std::size_t>(index)];
}

int AnimatorController::findState(int layerIndex, std::string_view name) const {
    // Tested here so that an unknown layer gives -1 instead of tripping the assert in layer().
    if (layerIndex < 0 || layerIndex >= layerCount()) return -1;
    const auto& states = layer(layerIndex).states;
    // addState accepts repeated names, and the lowest index wins: with "Run" at 0 and 2, the
    // result is 0.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findLayer(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
