#include "input/KeyInput.h"

#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "input/ActInput.h"
#include "simulation/JuggleHand.h"
#include "simulation/Juggler.h"

namespace game {
namespace {

using engine::Key;
using ThrowType = TrickHandler::ThrowType;

// One hand's group: the first pressed key of D/S/A (or J/K/L) throws; releasing any of
// the three ends that hand's touch, in the very frame of the press too, or the hand would
// hold its throwing pose for good.
void handKeys(const engine::Input& in, ActInput& act, bool leftHand, Key cross, Key low, Key same) {
    if (in.keyDown(cross)) {
        act.throwObject(leftHand, ThrowType::CROSS, 1.0f);
    } else if (in.keyDown(low)) {
        act.throwObject(leftHand, ThrowType::LOW, 1.0f);
    } else if (in.keyDown(same)) {
        act.throwObject(leftHand, ThrowType::SAME_HAND, 1.0f);
    }
    if (in.keyUp(cross) || in.keyUp(low) || in.keyUp(same)) act.clearInput(leftHand);
}

}  // namespace

void KeyInput::onEnable() {
    juggler = GameManager::getJuggler();
    if (!juggler) return;
    left = juggler->getHand(false);
    right = juggler->getHand(true);
}

void KeyInput::update() {
    Juggler* j = juggler.get();
    if (!j) return;
    // Between acts the keys leave the character alone, as the zones do.
    if (const GameUIHandler* ui = GameManager::getGameUIHandler(); ui && !ui->inputEnabled())
        return;
    const engine::Input& in = input();
    ActInput& act = ActInput::of(scene());

    if (in.keyDown(Key::E)) {
        act.balanceClub(false);
    } else if (in.keyDown(Key::U)) {
        act.balanceClub(true);
    } else if (in.keyDown(Key::O)) {
        act.pirouette(true);
    }
    // A flick of a game controller's right stick is a swipe.
    const glm::ivec2 flick = in.gamepadFlick();
    if (flick.y < 0) {
        act.swipe(TouchSwipe::Type::DOWN);
    } else if (flick.y > 0) {
        act.swipe(TouchSwipe::Type::DOUBLE);
    } else if (flick.x != 0) {
        act.swipe(flick.x < 0 ? TouchSwipe::Type::LEFT : TouchSwipe::Type::RIGHT);
    }

    // The keys on the left of the keyboard drive the character's right hand.
    handKeys(in, act, false, Key::D, Key::S, Key::A);
    handKeys(in, act, true, Key::J, Key::K, Key::L);

    if (in.keyDown(Key::Space)) act.clap();
    if (in.keyUp(Key::Space)) {
        act.clearInput(true);
        act.clearInput(false);
    }

    if (in.keyDown(Key::Q)) act.catchAll();
}

}  // namespace game
