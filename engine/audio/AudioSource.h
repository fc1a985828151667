#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// A component that plays clips through the installed AudioMixer. Its play state is kept
// here, on the game's real-time clock, so headless runs see the same isPlaying() as a
// run with sound.
class AudioSource : public Component {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float p);  // clamped to 0..3
    bool mute() const { return mute_; }
    // Muting silences the clip in progress; unmuting resumes it where it is now.
    void setMute(bool m);
    bool loop() const { return loop_; }
    void setLoop(bool l);

    // Plays `clip` from the start.
    void play();
    void stop();
    // True while the clip plays (a loop until stopped). One-shots do not count.
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float playbackTime() const { return position_; }
    // Plays `clip` once over whatever plays, at volume × volumeScale. Nothing is heard
    // (or sent) while the source is muted.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    AudioMixer::SourceId sourceId() const { return id_; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

  private:
    void sendVoice();
    void sendParameters();

    AudioMixer::SourceId id_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playing_ = false;
    float position_ = 0.0f;  // seconds into the clip
};

}  // namespace engine
