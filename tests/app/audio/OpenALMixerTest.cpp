/*
 * Checks the OpenAL mixer's bookkeeping of voices, with and without an output device, by counting
 * active voices and captured log lines. The looping voice and the one-shots are played under
 * different ids, so stopping one id shows that the other is left alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/audio/OpenALMixer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

// OpenAL Soft's silent output stands in for a sound card; it must be chosen before the
// library first looks for devices.
[[maybe_unused]] const bool NULL_OUTPUT = setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The sink takes a plain function pointer, so the object passes itself as the user pointer. It
// must therefore stay in place until its destructor takes the sink away.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::log::setSink(
            [](engine::LogLevel, std::string_view m, void* user) {
                static_cast<LogCapture*>(user)->lines.emplace_back(m);
            },
            this);
    }
    ~LogCapture() { engine::log::setSink(nullptr, nullptr); }
};

// A constant signal at 8000 samples a second; 0.5 seconds gives 4000 samples.
std::shared_ptr<const engine::AudioClip> tone(const char* name, float seconds) {
    return engine::AudioClip::create(
        name, 8000, std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.25f));
}

TEST(OpenALMixer, WithoutADeviceItSaysSoOnceAndStaysSilent) {
    // Declared before the mixer, so it also catches what the mixer logs while being built.
    LogCapture log;
    app::OpenALMixer mixer("no such sound card");
    EXPECT_FALSE(mixer.hasDevice());
    engine::AudioMixer::Voice v;
    v.clip = tone("t", 0.5f);
    mixer.play(1, v);
    mixer.playOneShot(1, v.clip, 1.0f, 1.0f);
    mixer.setParameters(1, 0.5f, 0.5f, true);
    mixer.stop(1);
    mixer.release(1);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(OpenALMixer, PlaysVoicesAndOneShotsFromAPool) {
    LogCapture log;
    app::OpenALMixer mixer;
    if (!mixer.hasDevice()) GTEST_SKIP() << "OpenAL Soft has no null output here";
    engine::AudioMixer::Voice v;
    v.clip = engine::Synth::generate(engine::Synth::Effect::Applause, 8000);
    v.loop = true;
    v.volume = 0.5f;
    mixer.play(1, v);
    EXPECT_EQ(mixer.activeVoices(), 1);
    mixer.setParameters(1, 0.2f, 0.0f, true);  // pitch 0 holds the sound silently

    // More one-shots than the pool holds: the oldest are cut, nothing fails.
    const auto knock = tone("knock", 2.0f);
    for (int i = 0; i < app::OpenALMixer::ONE_SHOT_VOICES + 5; ++i)
        mixer.playOneShot(2, knock, 0.8f, 1.5f);
    EXPECT_EQ(mixer.activeVoices(), 1 + app::OpenALMixer::ONE_SHOT_VOICES);

    // Stopping id 2 ends all its one-shots at once, while the looping voice under id 1 plays on.
    mixer.stop(2);
    EXPECT_EQ(mixer.activeVoices(), 1);
    mixer.release(1);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
