// Speed of Solve: typical equations, families that grow in size, and very large inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "families.h"
#include "sorn/solve.h"

// The scaling families make reports far beyond the default report-size limit; they measure the whole report.
constexpr std::size_t kUnlimited = SIZE_MAX;
namespace {

using namespace sorn::bench;

// The corpus in turn, both values of ShowOptionalSigns: the mean time per Solve.
void BM_SolveCorpus(benchmark::State& state) {
  const bool showOptionalSigns = state.range(0) != 0;
  const auto& corpus = Corpus();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sorn::Solve({corpus[i], showOptionalSigns}));
    if (++i == corpus.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SolveCorpus)->ArgName("optional_signs")->Arg(0)->Arg(1);

// The corpus with the steps asked: the steps as data, MathML included, and the result worked out without the cuts.
void BM_SolveCorpusWithSteps(benchmark::State& state) {
  const auto& corpus = Corpus();
  std::size_t i = 0;
  for (auto _ : state) {
    sorn::SolveRequest request{corpus[i], false};
    request.Steps = true;
    benchmark::DoNotOptimize(sorn::Solve(request));
    if (++i == corpus.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SolveCorpusWithSteps);

// Each equation of the corpus timed on its own, in both modes; its time is the best of the runs, which leaves
// out what other processes on the machine take. The counters give the median and the 90th percentile over
// the corpus.
void BM_SolveCorpusMedian(benchmark::State& state) {
  const auto& corpus = Corpus();
  std::vector<double> best(2 * corpus.size(), std::numeric_limits<double>::infinity());
  for (auto _ : state) {
    for (std::size_t k = 0; k < best.size(); ++k) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(sorn::Solve({corpus[k / 2], k % 2 == 1}));
      const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
      best[k] = std::min(best[k], took.count());
    }
  }
  std::sort(best.begin(), best.end());
  state.counters["median_ns"] = best[best.size() / 2];
  state.counters["p90_ns"] = best[best.size() * 9 / 10];
  state.counters["max_ns"] = best.back();
}
BENCHMARK(BM_SolveCorpusMedian)->Unit(benchmark::kMillisecond)->MinTime(2.0);

template <std::u16string (*Make)(std::size_t)>
void BM_Family(benchmark::State& state) {
  const std::u16string equation = Make(static_cast<std::size_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const sorn::SolveOutcome outcome = sorn::Solve({equation, false, kUnlimited});
    bytes = ReportBytes(outcome);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["report_bytes"] = static_cast<double>(bytes);
  state.counters["ns_per_report_byte"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * static_cast<std::int64_t>(state.iterations()));
}

#define SORN_FAMILY(Make)             \
  BENCHMARK_TEMPLATE(BM_Family, Make) \
      ->Arg(250)                      \
      ->Arg(500)                      \
      ->Arg(1000)                     \
      ->Arg(2000)                     \
      ->Arg(4000)                     \
      ->Unit(benchmark::kMillisecond)
SORN_FAMILY(SumOfOnes);
SORN_FAMILY(MovedOperands);
SORN_FAMILY(ProductChain);
SORN_FAMILY(NestedLayers);
SORN_FAMILY(SumOfProducts);
SORN_FAMILY(LongNumber);

template <std::u16string (*Make)(std::size_t)>
void BM_LargeInput(benchmark::State& state) {
  const std::u16string equation = Make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sorn::Solve({equation, false, kUnlimited}));
  state.SetBytesProcessed(static_cast<std::int64_t>(equation.size()) * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_TEMPLATE(BM_LargeInput, DigitsOnly)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, OperationsOnly)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, NestedParentheses)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, BigNumber)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, Blanks)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
