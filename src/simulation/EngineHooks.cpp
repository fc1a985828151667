/*
 * Forwards small animator and audio requests from the simulation to engine components, so that
 * callers need only the forward declarations in the header. The find functions return pointers
 * that callers keep and pass back to the setters, which do nothing when given null. The flat-throw
 * query instead reads the game screen and the current pattern.
 */
#include "simulation/EngineHooks.h"

#include "audience/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/GameManager.h"
#include "game/GameUIHandler.h"
#include "game/Pattern.h"
#include "presentation/MyToggle.h"

namespace game::hooks {

engine::Animator* findAnimator(const engine::Node& node) {
    return node.getComponentInChildren<engine::Animator>(true);
}

void setAnimatorEnabled(engine::Animator* animator, bool enabled) {
    if (animator) animator->setEnabled(enabled);
}

void setAnimatorBool(engine::Animator* animator, const char* name, bool value) {
    if (animator) animator->setBool(name, value);
}

void setAnimatorFloat(engine::Animator* animator, const char* name, float value) {
    if (animator) animator->setFloat(name, value);
}

engine::AudioSource* findAudioSource(const engine::Node& node) {
    return node.getComponent<engine::AudioSource>();
}

void setMute(engine::AudioSource* source, bool mute) {
    if (source) source->setMute(mute);
}

void setPitch(engine::AudioSource* source, float pitch) {
    if (source) source->setPitch(pitch);
}

void setVolume(engine::AudioSource* source, float volume) {
    if (source) source->setVolume(volume);
}

void playOneShot(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip,
                 float volume) {
    // Both the source and the clip must be present; otherwise no sound is played.
    if (source && clip) source->playOneShot(clip, volume);
}

void playThrowSound(engine::AudioSource* source) {
    AudioManager::playOneShot(AudioManager::THROW, source);
}

bool flatThrowsOn() {
    const GameUIHandler* ui = GameManager::getGameUIHandler();
    // Either side can turn flat throws on: the pattern decides when the screen or its toggle is
    // missing, or the toggle is off.
    return (ui && ui->flats && ui->flats->isOn()) || Pattern::flatThrows();
}

}  // namespace game::hooks
