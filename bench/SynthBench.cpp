// Start-up cost of the synthesised sound effects: every effect is made once when the game
// starts, and the game holds every clip for the whole run (clip_kb: their samples' size).
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {

void BM_SynthEffect(benchmark::State& state) {
    const auto effect = engine::Synth::allEffects()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(engine::Synth::effectName(effect)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synth::generate(effect));
}
BENCHMARK(BM_SynthEffect)
    ->DenseRange(0, static_cast<int>(engine::Synth::allEffects().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_SynthAllEffects(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (auto effect : engine::Synth::allEffects()) {
            const auto clip = engine::Synth::generate(effect);
            bytes += clip->pcm().size() * sizeof(clip->pcm().front());
            benchmark::DoNotOptimize(clip);
        }
    }
    state.counters["clip_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_SynthAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
