#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace game {

class Juggler;
class JugglerObject;

// A club standing upright on a hand: an inverted pendulum about the forward axis of its
// node that the player's tilt pushes back. Leaning past the drop angle, the club tips off
// towards the other hand. Switched on by the hand when the club is mounted, off when it
// tips or the hand is cleared.
class BalanceClub : public engine::Component {
  public:
    float angularVelocity = 0.0f;                // radians per second about the node's forward axis
    engine::Ref<engine::Node> balanceTransform;  // the turned node; this node when empty
    float factor = 0.1f;                         // scale of key and constant tilt
    float dropAngle = 30.0f;                     // degrees from upright at which the club tips
    float constForce = 0.0f;                     // constant tilt for demonstrations; 0 for none
    // A pattern puts this club up (a demonstration, or a pattern played in practice or by
    // the autoplayer): its constant tilt applies.
    bool patternDriven = false;
    engine::Ref<Juggler> juggler;  // the character whose hand this is

    void setConstantForce(float force) { constForce = force; }
    // The roll of the turned node, degrees in (-180, 180].
    float getAngle() const;
    // The tilt the player asks for this frame, radians.
    float inputAngle() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    engine::Node& pivot() const;
    JugglerObject* mountedProp() const;
    void tipOff(JugglerObject& jo);
};

}  // namespace game
