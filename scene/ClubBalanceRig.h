#pragma once

namespace engine {
class Scene;
}

namespace game {

class BalanceClub;
class JuggleHand;
class Juggler;

// The club balance of one hand: a node on the hand target that turns the balanced club,
// with the pivot the club is mounted on. Replaces the hand's balance pivot and starts off.
BalanceClub& buildClubBalance(engine::Scene& scene, JuggleHand& hand, Juggler& juggler);

}  // namespace game
