#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class JuggleHand;
class Juggler;

// The touch commands from a keyboard. The character faces the player, so the keys on
// the left of the keyboard drive the character's right hand and the reverse.
class KeyInput : public engine::Component {
  public:
    engine::Ref<JuggleHand> left;   // driven by A, S, D: the character's right hand
    engine::Ref<JuggleHand> right;  // driven by J, K, L: the character's left hand
    engine::Ref<Juggler> juggler;

    void onEnable() override;
    void update() override;
};

}  // namespace game
