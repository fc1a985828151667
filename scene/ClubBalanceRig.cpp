#include "scene/ClubBalanceRig.h"

#include "balance/BalanceClub.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {

BalanceClub& buildClubBalance(engine::Scene& scene, JuggleHand& hand, Juggler& juggler) {
    // On the hand target rather than the hand bone: the target holds the pose's rotation
    // exactly, so a club mounted upright stays upright until the player lets it lean.
    engine::Node& balance = scene.createNode("ClubBalance", &hand.node());
    // A little in front of the grip, so the club still held in this hand stays clear of it.
    balance.setLocalPosition({0.0f, 0.03f, -0.06f});
    engine::Node& pivot = scene.createNode("BalancePivot", &balance);
    // The club's middle sits above the palm, so its knob rests on the hand.
    pivot.setLocalPosition({0.0f, 0.22f, 0.0f});

    auto& club = balance.addComponent<BalanceClub>();
    club.factor = 0.1f;
    club.juggler = &juggler;
    club.setEnabled(false);
    hand.balancePivot = &pivot;
    hand.balanceClub = &club;
    return club;
}

}  // namespace game
