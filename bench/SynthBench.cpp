// Start-up cost of the synthesised sound effects: every effect is made once when the game
// starts.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {

void BM_SynthEffect(benchmark::State& state) {
    const auto effect = engine::Synth::allEffects()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(engine::Synth::effectName(effect)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synth::generate(effect));
}
BENCHMARK(BM_SynthEffect)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_SynthAllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (auto effect : engine::Synth::allEffects())
            benchmark::DoNotOptimize(engine::Synth::generate(effect));
}
BENCHMARK(BM_SynthAllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
