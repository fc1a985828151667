#pragma once

#include <memory>

namespace engine {
class Node;
class Animator;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game::hooks {

// The few animator and audio calls the props and hands make, in one place, each safe on a
// missing component.
engine::Animator* findAnimator(const engine::Node& node);
void setAnimatorEnabled(engine::Animator* animator, bool enabled);
void setAnimatorBool(engine::Animator* animator, const char* name, bool value);
void setAnimatorFloat(engine::Animator* animator, const char* name, float value);

engine::AudioSource* findAudioSource(const engine::Node& node);
void setMute(engine::AudioSource* source, bool mute);
void setPitch(engine::AudioSource* source, float pitch);
void setVolume(engine::AudioSource* source, float volume);
void playOneShot(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip,
                 float volume);

void playThrowSound(engine::AudioSource* source);

// The game screen's flat-throw switch for clubs.
bool flatThrowsOn();

}  // namespace game::hooks
