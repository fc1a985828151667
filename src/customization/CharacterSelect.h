#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CharacterOption;

// A character's options, in the order the save record stores them.
class CharacterSelect : public engine::Component {
  public:
    std::vector<engine::Ref<CharacterOption>> characterOptions;
    bool randomize = false;  // background characters get a random look

    void start() override;
    // Every option back to its first value.
    void initialize();
};

}  // namespace game
