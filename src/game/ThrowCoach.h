#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

class Juggler;

// Lights the touch zone of the next throw in the first challenges, the way the
// demonstrations light theirs: the zone's own label and key letter show through the lit
// ring. The rule is the cascade's: a hand throws when a prop coming to it starts to fall
// (it must be empty to catch it), and when the last prop up comes down to an empty hand
// the other hand throws (with every prop held the act is over); with nothing in the air,
// the hand holding more starts.
// After a few catches the player goes on alone.
class ThrowCoach : public engine::Component {
  public:
    // The same order as the screen's zones: the right hand's same, cross and low rings,
    // then the left hand's.
    std::array<engine::Ref<engine::Image>, 6> rings{};

    // Catches in an act after which the rings stay dark.
    static constexpr int COACHED_CATCHES = 4;
    // A prop coming down this slowly (m/s upwards) is about to fall: the cue comes a
    // moment early, as a person needs that long to press.
    static constexpr float CUE_RISE = 1.0f;

    void begin(bool coaching);
    void end();
    bool coaching() const { return coaching_; }
    // The hand whose cross zone is lit: 0 none, 1 the right hand, 2 the left hand.
    int litHand() const { return lit_; }

    void update() override;

  private:
    // Which hand should throw now: 0 none, 1 right, 2 left.
    static int nextHand(const Juggler& j);
    void light(int hand);

    bool coaching_ = false;
    int lit_ = 0;
};

}  // namespace game
