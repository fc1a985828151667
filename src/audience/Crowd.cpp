/*
 * Turns the act's events into audience reactions: one shared source plays the crowd's voice, while
 * each spectator gets its own random delay and gesture. The fall subscription lasts only while the
 * component is enabled.
 */
#include "audience/Crowd.h"

#include "audience/AudioManager.h"
#include "audience/Spectator.h"
#include "balance/BalancingObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"
#include "simulation/Juggler.h"
#include "simulation/Util.h"

namespace game {

void Crowd::awake() {
    if (!chatter) chatter = node().getComponent<engine::AudioSource>();
    if (!balancingObject) balancingObject = scene().findComponent<BalancingObject>(true);
}

void Crowd::onEnable() {
    engine::Ref<Crowd> self(this);
    // Subscribing replaces this owner's earlier entry, so enabling again never doubles the gasp.
    if (balancingObject)
        balancingObject->subscribeFall(this, [self] {
            if (self) self->gasp();
        });
    // The murmur bypasses AudioManager, so the sound switch is checked here.
    if (GameManager::soundEnabled() && chatter) chatter->play();
}

void Crowd::onDisable() {
    if (balancingObject) balancingObject->unsubscribeFall(this);
    if (chatter) chatter->stop();
}

void Crowd::init(bool ball) {
    const Juggler* juggler = GameManager::getJuggler();
    const float adjusted = juggler ? juggler->getAdjustedHeight() : 0.0f;
    glm::vec3 p = node().localPosition();
    // With height 1 and an adjusted height of 0.2, y is 1.1 on the ball and 0.1 off it.
    p.y = (ball ? height : 0.0f) + 0.5f * adjusted;
    node().setLocalPosition(p);
    for (const auto& s : spectators)
        if (s) s->init();
}

void Crowd::applaud() {
    for (const auto& s : spectators)
        if (s) s->applaud(2.0f * Util::getRandomFloat(), Util::getRandomInt() % 2);
}

void Crowd::celebrate() {
    react(cheerSound, 1.0f);
    for (const auto& s : spectators)
        if (s) s->celebrate(2.0f * Util::getRandomFloat(), Util::getRandomInt() % 3);
}

void Crowd::fail() {
    react(ohSound, 0.5f);
}

void Crowd::gasp() {
    react(gaspSound, 1.0f);
}

void Crowd::react(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
    if (!crowdReaction) return;
    // Set before each reaction, since the source is shared: otherwise a cheer after a groan would
    // stay at half volume.
    crowdReaction->setVolume(volume);
    AudioManager::playOneShot(clip, crowdReaction.get());
}

}  // namespace game
