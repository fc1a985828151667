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
    // The character's own first look; empty: every option at its first value.
    std::vector<int> defaultValues;

    // Starts at the first look unless values were already applied (a save was loaded).
    void start() override;
    // Every option back to the character's first look.
    void initialize();
    // Sets the options to stored values in the record's order, outfits last: a dress
    // hides the lower garment only once that garment holds its own value. Missing
    // values leave their options alone.
    void applyValues(const std::vector<int>& values);
    std::vector<int> values() const;

  private:
    bool applied_ = false;
};

}  // namespace game
