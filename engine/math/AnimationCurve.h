#pragma once

#include <vector>

namespace engine {

// A function of one variable given by keys with tangents, evaluated as cubic Hermite
// segments between keys and held flat before the first and after the last key. Scene
// content uses it for speed profiles and fall shapes.
class AnimationCurve {
  public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;   // slope arriving at the key
        float outTangent = 0.0f;  // slope leaving the key
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);

    static AnimationCurve constant(float value);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    void addKey(Key key);
    const std::vector<Key>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    // An empty curve answers 0.
    float evaluate(float time) const;
    float operator()(float time) const { return evaluate(time); }

  private:
    std::vector<Key> keys_;  // sorted by time
};

}  // namespace engine
