#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Image;
class Toggle;
}  // namespace engine

namespace game {

// A soft tick and a pulse at the beat a practice run's props and height ask for
// (HumanBeat), while its switch in the practice settings is on. The switch is kept in the
// preference key "BeatMarker" (on unless the player turned it off).
class BeatMarker : public engine::Component {
  public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> pulse;  // flashes on each beat
    engine::Ref<engine::AudioSource> source;

    static constexpr const char* PREF = "BeatMarker";

    void start() override;
    void update() override;

    bool on() const;
    // The beat of the run under way, seconds of game time; 0 when no run is going.
    float beat() const { return beat_; }
    int ticks() const { return ticks_; }

  private:
    void tick();

    double runStart_ = -1.0;
    float beat_ = 0.0f;
    int ticks_ = 0;
    long lastBeat_ = -1;
};

}  // namespace game
