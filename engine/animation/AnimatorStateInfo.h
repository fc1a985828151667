#pragma once

#include <string>
#include <string_view>

namespace engine {

// What a layer reports about one of its states at this moment.
struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    // Passes through the clip so far: 0.5 half-way through the first pass, 2.25 a quarter
    // into the third. It keeps growing after a clip that does not loop has ended.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the clip at speed 1 (1 for a state without a clip)
    float speed = 1.0f;   // the state's speed times its multiplier parameter
    bool loop = false;

    bool isName(std::string_view stateName) const { return name == stateName; }
    bool valid() const { return !name.empty(); }
};

}  // namespace engine
