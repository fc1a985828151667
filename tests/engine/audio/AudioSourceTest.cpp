/*
 * Checks what an AudioSource sends to the mixer and when it counts as playing, with no sound
 * device involved. A NullAudioMixer is installed for each test and records the sounds and voices
 * it is given. Tests drive a source through its setters and play calls, advance the scene by
 * frames where time matters, then read the mixer's records. The installed mixer is shared through
 * AudioMixer, so it is put in before a test and taken out after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioMixer.h"
#include "engine/core/Scene.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::NullAudioMixer;

struct AudioFixture : ::testing::Test {
    NullAudioMixer* mixer = nullptr;
    engine::Scene scene;
    // 1000 samples at 1000 per second make one second; blip, with 100, lasts a tenth of that.
    std::shared_ptr<const AudioClip> second =
        AudioClip::create("second", 1000, std::vector<float>(1000, 0.1f));
    std::shared_ptr<const AudioClip> blip =
        AudioClip::create("blip", 1000, std::vector<float>(100, 0.1f));

    void SetUp() override {
        // install takes ownership and hands back the base type; the cast is valid because the
        // object was created as a NullAudioMixer just here. The pointer must not be used after
        // TearDown.
        mixer = static_cast<NullAudioMixer*>(
            &engine::AudioMixer::install(std::make_unique<NullAudioMixer>()));
    }
    // This runs before the scene member is destroyed, so sources are torn down with this mixer
    // already uninstalled.
    void TearDown() override { engine::AudioMixer::install(nullptr); }

    AudioSource& source() { return scene.createNode("Speaker").addComponent<AudioSource>(); }
    void frames(int n, double seconds = 0.02) {
        for (int i = 0; i < n; ++i) scene.frame(seconds);
    }
};

TEST_F(AudioFixture, OneShotsAreRecordedWithTheirPitchAndScaledVolume) {
    AudioSource& s = source();
    s.setVolume(0.5f);
    s.setPitch(0.5f);
    s.playOneShot(blip, 0.8f);
    // Changing the pitch after the first shot must leave its record at 0.5: each one-shot keeps
    // the values it was started with.
    s.setPitch(1.25f);
    s.playOneShot(second);
    ASSERT_EQ(mixer->played().size(), 2u);
    const auto& a = mixer->played()[0];
    EXPECT_EQ(a.clip, "blip");
    EXPECT_TRUE(a.oneShot);
    EXPECT_FLOAT_EQ(a.pitch, 0.5f);
    // Source volume 0.5 times shot scale 0.8. The second shot passes no scale and gets the plain
    // 0.5.
    EXPECT_FLOAT_EQ(a.volume, 0.4f);
    EXPECT_EQ(a.source, s.sourceId());
    EXPECT_FLOAT_EQ(mixer->played()[1].pitch, 1.25f);
    EXPECT_FLOAT_EQ(mixer->played()[1].volume, 0.5f);
    // A one-shot does not make the source "playing".
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, AMutedSourceSendsNothingAndResumesWhenUnmuted) {
    AudioSource& s = source();
    s.clip = second;
    s.setLoop(true);
    s.setMute(true);
    s.play();
    s.playOneShot(blip);
    EXPECT_TRUE(mixer->played().empty());
    // Mute holds back the sound, not the playback state.
    EXPECT_TRUE(s.isPlaying());

    frames(10);  // 0.2 s into the loop
    s.setMute(false);
    // Only the loop reaches the mixer; the one-shot fired while muted is dropped, not delayed.
    ASSERT_EQ(mixer->played().size(), 1u);
    EXPECT_EQ(mixer->played()[0].clip, "second");
    EXPECT_TRUE(mixer->played()[0].loop);
    ASSERT_NE(mixer->voiceOf(s.sourceId()), nullptr);

    s.setMute(true);
    EXPECT_EQ(mixer->voiceOf(s.sourceId()), nullptr);
}

TEST_F(AudioFixture, PlaybackRunsOnRealTimeAtTheSourcePitch) {
    AudioSource& s = source();
    s.clip = second;                   // one second long
    scene.time().setTimeScale(0.25f);  // slow motion does not stretch the sound by itself
    s.setPitch(2.0f);
    s.play();
    frames(20);  // 0.4 s real = 0.8 s of clip
    EXPECT_TRUE(s.isPlaying());
    // 26 frames are 0.52 s real, or 1.04 s of clip at pitch 2, just past the end. Under scaled
    // time only 0.26 s would have passed and the source would still be playing.
    frames(6);
    EXPECT_FALSE(s.isPlaying());

    s.setLoop(true);
    s.play();
    // Two real seconds cover the clip four times, so only looping can keep the source playing.
    frames(100);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, ParameterChangesReachThePlayingVoiceAndDisablingStops) {
    AudioSource& s = source();
    s.clip = second;
    s.setLoop(true);
    s.play();
    s.setVolume(0.3f);
    s.setPitch(0.7f);
    // Fetched after the setters, so it shows the voice as updated. Do not read it once the node is
    // deactivated, when the source no longer has a voice.
    const auto* voice = mixer->voiceOf(s.sourceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 0.3f);
    EXPECT_FLOAT_EQ(voice->pitch, 0.7f);

    s.node().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixer->voiceOf(s.sourceId()), nullptr);
    // Nothing is heard from an inactive source.
    s.playOneShot(blip);
    EXPECT_EQ(mixer->playedClip("blip").size(), 0u);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenEnabledAndCopiesAreSeparateSources) {
    engine::Node& n = scene.createNode("Crowd");
    // The node is inactive before the component is added, so clip and playOnAwake are in place
    // before the source is first enabled.
    n.setActive(false);
    AudioSource& s = n.addComponent<AudioSource>();
    s.clip = second;
    s.playOnAwake = true;
    EXPECT_TRUE(mixer->played().empty());
    n.setActive(true);
    ASSERT_EQ(mixer->played().size(), 1u);
    EXPECT_FALSE(mixer->played()[0].oneShot);

    // The original is active, so its copy starts playing at once, under an id of its own.
    engine::Node& copy = scene.instantiate(n);
    AudioSource* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->sourceId(), s.sourceId());
    ASSERT_EQ(mixer->played().size(), 2u);
    EXPECT_EQ(mixer->played()[1].source, c->sourceId());
}

TEST_F(AudioFixture, SettingsAreClamped) {
    AudioSource& s = source();
    s.setVolume(4.0f);
    s.setPitch(-1.0f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.pitch(), 0.0f);
    // Volume 1 times scale 3 is clamped again after the multiplication.
    s.playOneShot(blip, 3.0f);
    EXPECT_FLOAT_EQ(mixer->played().back().volume, 1.0f);
    s.play();  // no clip: nothing
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
