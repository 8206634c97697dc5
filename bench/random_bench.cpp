/*
 * Times one draw of CRandom against one of std::mt19937, both seeded 4357; DoNotOptimize keeps
 * each result from being thrown away.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "engine/random.h"

static void RandomNext(benchmark::State& state) {
    CRandom random;
    random.Seed(4357);
    for (auto _ : state) benchmark::DoNotOptimize(random.Next());
}
BENCHMARK(RandomNext)->Name("random.next/CRandom");

static void StdMersenneTwister(benchmark::State& state) {
    std::mt19937 reference(4357);
    for (auto _ : state) benchmark::DoNotOptimize(reference());
}
BENCHMARK(StdMersenneTwister)->Name("random.next/=std::mt19937");
