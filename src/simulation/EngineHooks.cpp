#include "simulation/EngineHooks.h"

namespace game::hooks {

// The animator and the audio sources join the engine separately; until they do, props and
// hands run silent and unanimated.
engine::Animator* findAnimator(const engine::Node&) {
    return nullptr;
}
void setAnimatorEnabled(engine::Animator*, bool) {}
void setAnimatorBool(engine::Animator*, const char*, bool) {}
void setAnimatorFloat(engine::Animator*, const char*, float) {}

engine::AudioSource* findAudioSource(const engine::Node&) {
    return nullptr;
}
void setMute(engine::AudioSource*, bool) {}
void setPitch(engine::AudioSource*, float) {}
void setVolume(engine::AudioSource*, float) {}
void playOneShot(engine::AudioSource*, const std::shared_ptr<engine::AudioClip>&, float) {}

void playThrowSound(engine::AudioSource*) {}

bool flatThrowsOn() {
    return false;
}

}  // namespace game::hooks
