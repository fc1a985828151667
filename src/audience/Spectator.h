#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class AudioFade;

// One figure of the audience. It claps and celebrates after a delay of its own, so that the
// crowd never moves in unison, and plays its own clapping through the shared sound player.
// At most one delayed step is pending: every new request replaces the previous one.
class Spectator : public engine::Component {
  public:
    static constexpr int APPLAUSE_COUNT = 2;
    static constexpr int CELEBRATION_COUNT = 3;

    engine::Ref<engine::Animator> animator;  // none: the spectator only claps
    std::int32_t animationIndex = 0;
    std::int32_t START = 0;
    std::array<std::int32_t, APPLAUSE_COUNT> applause{};
    std::array<std::int32_t, CELEBRATION_COUNT> celebration{};
    engine::Ref<AudioFade> audioFader;
    engine::Ref<engine::AudioSource> sound;  // its clip is the spectator's clapping
    // The clapping's loudness at the start of each round (the fade lowers it).
    float clapVolume = 1.0f;

    void awake() override;
    void onDisable() override;

    // Each act: silence, forget what was pending and sit down within 0 … 3 s.
    void init();
    // `delay` seconds of game time from now; `animation` picks the applause (0, 1) or the
    // celebration (0, 1, 2).
    void applaud(float delay, int animation);
    void celebrate(float delay, int animation);
    void startAnimation();
    void applaudAudio();
    // The delayed steps.
    void _applaud();
    void _celebrate();

  private:
    void cancelPending();
    void schedule(float delay, void (Spectator::*step)());
};

}  // namespace game
