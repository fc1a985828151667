#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The shared one-shot sound player: every effect goes through it, so the sound switch
// and slow motion apply to all of them.
class AudioManager : public engine::Component {
  public:
    // Indices into clips.
    static constexpr int COMPLETE = 0;
    static constexpr int CLAP = 1;
    static constexpr int LAUGH = 2;
    static constexpr int START = 3;
    static constexpr int THROW = 4;
    static constexpr int FALL = 5;

    static engine::Ref<AudioManager> instance;

    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    engine::Ref<engine::AudioSource> audioSource;

    void awake() override;

    static void playOneShot(int index);
    static void playOneShot(int index, engine::AudioSource* source);
    static void playOneShot(const std::shared_ptr<const engine::AudioClip>& clip,
                            engine::AudioSource* source);
};

}  // namespace game
