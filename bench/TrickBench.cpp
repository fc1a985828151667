// Cost of naming the trick of one throw. The juggler evaluates every release (twice while
// a club is balanced), so this must stay far below a frame.
#include <benchmark/benchmark.h>

#include "tricks/TrickHandler.h"

namespace {

using game::TrickHandler;
using ThrowType = TrickHandler::ThrowType;

// A full history that no trick of the catalogue accepts: the walk tries every entry.
void fillWithoutTrick(TrickHandler& handler) {
    for (int i = 0; i < TrickHandler::HISTORY_SIZE; ++i)
        handler.addThrow(i % 3 == 0 ? ThrowType::LOW : ThrowType::CROSS, i % 4 < 2);
}

void BM_EvaluateTrickNoMatch(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    TrickHandler handler;
    handler.init(props);
    handler.clear();
    fillWithoutTrick(handler);
    for (auto _ : state) {
        benchmark::DoNotOptimize(handler.evaluateTrick(props, true, ThrowType::CROSS, false));
    }
}
BENCHMARK(BM_EvaluateTrickNoMatch)->Arg(3)->Arg(5)->Arg(14);

// A running cascade (odd counts) or fountain (even counts): the usual case during play.
void BM_ThrowEvaluateAndCount(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const ThrowType type = props % 2 == 1 ? ThrowType::CROSS : ThrowType::SAME_HAND;
    TrickHandler handler;
    double now = 0.0;
    handler.setRealTimeSource([&now] { return now; });
    handler.init(props);
    handler.clear();
    bool left = false;
    for (auto _ : state) {
        handler.addThrow(type, left);
        const auto trick = handler.evaluateTrick(props, left, type, false);
        handler.countTrick(trick, TrickHandler::DEFAULT_MINIMUM_CATCHES);
        benchmark::DoNotOptimize(trick);
        left = !left;
        now += 0.3;
    }
}
BENCHMARK(BM_ThrowEvaluateAndCount)->Arg(3)->Arg(5)->Arg(14);

}  // namespace
