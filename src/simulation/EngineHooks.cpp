#include "simulation/EngineHooks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"

namespace game::hooks {

// The animator joins the engine separately; until it does, props and hands run
// unanimated.
engine::Component* findAnimator(const engine::Node&) {
    return nullptr;
}
void setAnimatorEnabled(engine::Component*, bool) {}
void setAnimatorBool(engine::Component*, const char*, bool) {}
void setAnimatorFloat(engine::Component*, const char*, float) {}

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
    if (source && clip) source->playOneShot(clip, volume);
}

void playThrowSound(engine::AudioSource*) {}

bool flatThrowsOn() {
    return false;
}

}  // namespace game::hooks
