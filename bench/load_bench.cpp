// Reading skeleton data whose arrays are long: one timeline of N keys, and N bones in a chain
// of siblings. The time per key should stay flat as N grows (the complexity line reads O(N)).
//
//   build/bench/load_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "skeleton/SkeletonData.h"

namespace {

using namespace engine;

std::string timelineOfKeys(long keys) {
    std::string json = R"({"bones":[{"name":"root"}],"animations":{"Walk":{"bones":{"root":{"rotate":[)";
    for (long i = 0; i < keys; ++i) {
        if (i) json += ',';
        json += R"({"time":)" + std::to_string(i * 0.01) + R"(,"angle":)" + std::to_string(i % 360) + "}";
    }
    return json + "]}}}}}";
}

std::string manyBones(long bones) {
    std::string json = R"({"bones":[{"name":"root"})";
    for (long i = 1; i < bones; ++i) json += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":"root","x":1})";
    return json + "]}";
}

void load(benchmark::State& state, const std::string& json) {
    for (auto _ : state) {
        std::string error;
        auto data = SkeletonData::parse(json, nullptr, "bench.json", error);
        if (!data) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}

void BM_TimelineKeys(benchmark::State& state) { load(state, timelineOfKeys(state.range(0))); }
void BM_Bones(benchmark::State& state) { load(state, manyBones(state.range(0))); }

}  // namespace

BENCHMARK(BM_TimelineKeys)->RangeMultiplier(2)->Range(10000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Bones)->RangeMultiplier(2)->Range(10000, 80000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
