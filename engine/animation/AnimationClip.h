#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/HumanBodyBones.h"

namespace engine {

// Keyframes of node poses over time. A track drives one humanoid bone, or a node found
// by path under the animator's node (a prop's spinning part, a switch's knob). Between
// keys rotations are slerped and positions lerped; before the first and after the last
// key the end values hold.
class AnimationClip {
  public:
    struct RotationKey {
        float time = 0.0f;  // seconds
        glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct PositionKey {
        float time = 0.0f;  // seconds
        glm::vec3 value{0.0f};
    };
    struct Track {
        std::optional<HumanBodyBones> bone;  // a humanoid bone, or
        std::string path;                    // a node path under the animator's node
        std::vector<RotationKey> rotations;  // local rotation; none: left as it is
        std::vector<PositionKey> positions;  // local position; none: left as it is
    };

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop);

    const std::string& name() const { return name_; }
    // Seconds of one pass; at least a millisecond.
    float length() const { return length_; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    // Keys may be added in any order; they are kept sorted by time.
    void addRotationKey(HumanBodyBones bone, float time, const glm::quat& value);
    void addRotationKey(const std::string& path, float time, const glm::quat& value);
    void addPositionKey(HumanBodyBones bone, float time, const glm::vec3& value);
    void addPositionKey(const std::string& path, float time, const glm::vec3& value);
    const std::vector<Track>& tracks() const { return tracks_; }

    // Motion of the animator's node over the clip, in the node's own frame at the start
    // of the clip: key values are offsets from the pose at time 0.
    void addRootPositionKey(float time, const glm::vec3& offset);
    void addRootRotationKey(float time, const glm::quat& offset);
    bool hasRootMotion() const { return !rootPositions_.empty() || !rootRotations_.empty(); }
    glm::vec3 rootPositionAt(float time) const;
    glm::quat rootRotationAt(float time) const;

    void addEvent(AnimationEvent event);
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Samples at `time` seconds, clamped to [0, length].
    static glm::quat sample(const std::vector<RotationKey>& keys, float time);
    static glm::vec3 sample(const std::vector<PositionKey>& keys, float time);

  private:
    Track& track(std::optional<HumanBodyBones> bone, const std::string& path);

    std::string name_;
    float length_ = 1.0f;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<PositionKey> rootPositions_;
    std::vector<RotationKey> rootRotations_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
