/*
 * Plays one-shot sounds through static calls that narrow from clip index to clip and source. The
 * index forms need the instance set in awake; the clip form works without it, and there the sound
 * switch and slow motion are applied.
 */
#include "audience/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/GameManager.h"

namespace game {

engine::Ref<AudioManager> AudioManager::instance;

void AudioManager::awake() {
    instance = this;
    if (!audioSource) audioSource = node().getComponent<engine::AudioSource>();
}

void AudioManager::playOneShot(int index) {
    AudioManager* self = instance.get();
    if (!self) return;
    playOneShot(index, self->audioSource.get());
}

void AudioManager::playOneShot(int index, engine::AudioSource* source) {
    AudioManager* self = instance.get();
    // An index with no clip loaded is silently ignored.
    if (!self || index < 0 || index >= static_cast<int>(self->clips.size())) return;
    playOneShot(self->clips[index], source);
}

void AudioManager::playOneShot(const std::shared_ptr<const engine::AudioClip>& clip,
                               engine::AudioSource* source) {
    if (!GameManager::soundEnabled() || !clip || !source) return;
    // At a time scale of 0.5 the sound plays at half pitch.
    if (engine::Scene* scene = engine::Scene::active()) source->setPitch(scene->time().timeScale());
    source->playOneShot(clip);
}

}  // namespace game
