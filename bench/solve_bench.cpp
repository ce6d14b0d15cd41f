// Speed of Solve: typical equations, families that grow in size, and very large inputs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sorn/solve.h"

namespace {

std::u16string Widen(const std::string& utf8) {
  // The corpus and the generated equations use ASCII and "·" (U+00B7, C2 B7) only.
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC2 && i + 1 < utf8.size()) {
      out += static_cast<char16_t>(static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

const std::vector<std::u16string>& Corpus() {
  static const std::vector<std::u16string> corpus = [] {
    std::ifstream in(SORN_BENCH_DATA_DIR "/equations.sorn.txt");
    if (!in) throw std::runtime_error("cannot open the equation corpus");
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(Widen(line));
    }
    return lines;
  }();
  return corpus;
}

std::size_t ReportBytes(const sorn::SolveOutcome& outcome) {
  std::size_t bytes = outcome.Text.size();
  for (const auto& line : outcome.ReportLines) bytes += line.size() + 1;
  return bytes;
}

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

// The scaling families: each builds an equation of size n.
std::u16string Repeat(std::u16string_view piece, std::size_t n) {
  std::u16string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::u16string SumOfOnes(std::size_t n) { return u"x=1" + Repeat(u"+1", n - 1); }
std::u16string MovedOperands(std::size_t n) { return u"x" + Repeat(u"-1", n) + u"=1"; }
std::u16string ProductChain(std::size_t n) { return u"x" + Repeat(u"\u00B72", n) + u"=8"; }
std::u16string NestedLayers(std::size_t n) {
  std::u16string side = u"x";
  for (std::size_t i = 0; i < n; ++i) side = u"(" + side + (i % 2 == 0 ? u"+1)" : u"\u00B72)");
  return side + u"=5";
}
std::u16string SumOfProducts(std::size_t n) {
  return u"x=(2\u00B73)" + Repeat(u"+(2\u00B73)", n - 1);
}
std::u16string LongNumber(std::size_t n) {
  std::u16string number(n, u'7');
  return u"x=" + number;
}

template <std::u16string (*Make)(std::size_t)>
void BM_Family(benchmark::State& state) {
  const std::u16string equation = Make(static_cast<std::size_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const sorn::SolveOutcome outcome = sorn::Solve({equation, false});
    bytes = ReportBytes(outcome);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["report_bytes"] = static_cast<double>(bytes);
  state.counters["ns_per_report_byte"] = benchmark::Counter(
      static_cast<double>(bytes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * static_cast<std::int64_t>(state.iterations()));
}

#define SORN_FAMILY(Make) \
  BENCHMARK_TEMPLATE(BM_Family, Make)->RangeMultiplier(2)->Range(250, 4000)->Unit(benchmark::kMillisecond)
SORN_FAMILY(SumOfOnes);
SORN_FAMILY(MovedOperands);
SORN_FAMILY(ProductChain);
SORN_FAMILY(NestedLayers);
SORN_FAMILY(SumOfProducts);
SORN_FAMILY(LongNumber);

// Very large inputs: each must get its outcome quickly, whatever it is.
std::u16string DigitsOnly(std::size_t n) { return std::u16string(n, u'5'); }
std::u16string OperationsOnly(std::size_t n) { return Repeat(u"+", n); }
std::u16string NestedParentheses(std::size_t n) { return Repeat(u"(", n) + u"x" + Repeat(u")", n) + u"=1"; }
std::u16string BigNumber(std::size_t n) { return u"x=" + std::u16string(n, u'9') + u"+1"; }
std::u16string Blanks(std::size_t n) { return std::u16string(n, u' ') + u"x=1"; }

template <std::u16string (*Make)(std::size_t)>
void BM_LargeInput(benchmark::State& state) {
  const std::u16string equation = Make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sorn::Solve({equation, false}));
  state.SetBytesProcessed(static_cast<std::int64_t>(equation.size()) * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_TEMPLATE(BM_LargeInput, DigitsOnly)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, OperationsOnly)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, NestedParentheses)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, BigNumber)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LargeInput, Blanks)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
