#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

class AnimatorReference;

// The garment an option dresses, found by its path under the character's model so that
// one option set can serve every character built from the same parts. `animatorRef` is
// filled from the nearest parent when empty. Logs why when it cannot find it.
engine::Node* findOptionTarget(engine::Node& option, engine::Ref<AnimatorReference>& animatorRef,
                               const std::string& targetPath, const engine::Node* oldTarget,
                               bool logMissing);

// One error line: the option's path followed by `what`.
void logMissingTarget(const engine::Node& option, std::string_view what);

}  // namespace game
