#pragma once

#include <string>

namespace engine {

// A named call placed at a moment of a clip. The animator hands it to the handlers
// registered under `functionName`; the parameters are there for handlers that take one
// (a bool is passed as intParameter 0 or 1).
struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string functionName;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter;
};

}  // namespace engine
