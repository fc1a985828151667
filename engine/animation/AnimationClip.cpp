/*
 * Builds keyframe clips and reads values back from them. The add calls look up or create the track
 * for a bone or path, then insert the key in time order. Sampling depends on that order, because
 * it finds the two keys around a time by binary search and blends between them. Root motion keys
 * sit in vectors of their own but go through the same insertion and sampling.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {

// A key whose time is already present goes after the existing ones: adding 1 to the times 0, 1, 2
// places it third.
template <class Key>
void insertSorted(std::vector<Key>& keys, const Key& key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

// Index of the last key at or before `time` and the blend towards the one after it.
template <class Key>
std::pair<std::size_t, float> locate(const std::vector<Key>& keys, float time) {
    // These two exits keep keys[i + 1] below in range. The caller must have ruled out an empty
    // vector, since front() is read at once.
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& k) { return t < k.time; });
    const std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    // With keys at 1 s and 3 s, a time of 1.5 s gives index 0 and blend 0.25.
    return {i, span > 0.0f ? (time - keys[i].time) / span : 0.0f};
}

}  // namespace

// The floor on the length keeps later divisions by it finite.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 0.001f)), loop_(loop) {}

AnimationClip::Track& AnimationClip::track(std::optional<HumanBodyBones> bone,
                                           const std::string& path) {
    // The returned reference points into tracks_, so it holds just until another track is added.
    for (auto& t : tracks_)
        if (t.bone == bone && t.path == path) return t;
    Track t;
    t.bone = bone;
    t.path = path;
    tracks_.push_back(std::move(t));
    return tracks_.back();
}

void AnimationClip::addRotationKey(HumanBodyBones bone, float time, const glm::quat& value) {
    insertSorted(track(bone, {}).rotations, RotationKey{time, glm::normalize(value)});
}

void AnimationClip::addRotationKey(const std::string& path, float time, const glm::quat& value) {
    insertSorted(track(std::nullopt, path).rotations, RotationKey{time, glm::normalize(value)});
}

void AnimationClip::addPositionKey(HumanBodyBones bone, float time, const glm::vec3& value) {
    insertSorted(track(bone, {}).positions, PositionKey{time, value});
}

void AnimationClip::addPositionKey(const std::string& path, float time, const glm::vec3& value) {
    insertSorted(track(std::nullopt, path).positions, PositionKey{time, value});
}

void AnimationClip::addRootPositionKey(float time, const glm::vec3& offset) {
    insertSorted(rootPositions_, PositionKey{time, offset});
}

void AnimationClip::addRootRotationKey(float time, const glm::quat& offset) {
    insertSorted(rootRotations_, RotationKey{time, glm::normalize(offset)});
}

glm::vec3 AnimationClip::rootPositionAt(float time) const {
    return rootPositions_.empty() ? glm::vec3(0.0f) : sample(rootPositions_, time);
}

glm::quat AnimationClip::rootRotationAt(float time) const {
    return rootRotations_.empty() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                                  : sample(rootRotations_, time);
}

void AnimationClip::addEvent(AnimationEvent event) {
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

glm::quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const auto [i, t] = locate(keys, time);
    // At or past the last key there is no keys[i + 1]; locate() reports blend 0 there, and this
    // return avoids the read.
    if (t <= 0.0f) return keys[i].value;
    return glm::slerp(keys[i].value, keys[i + 1].value, t);
}

glm::vec3 AnimationClip::sample(const std::vector<PositionKey>& keys, float time) {
    if (keys.empty()) return glm::vec3(0.0f);
    const auto [i, t] = locate(keys, time);
    if (t <= 0.0f) return keys[i].value;
    return glm::mix(keys[i].value, keys[i + 1].value, t);
}

}  // namespace engine
