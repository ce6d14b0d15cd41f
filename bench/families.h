// The equations the benchmarks use: the corpus of typical equations, the scaling families and the large inputs.
#pragma once

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sorn/solve.h"

namespace sorn::bench {

// The corpus and the generated equations use ASCII and "·" (U+00B7, C2 B7 in UTF-8) only.
inline std::u16string Widen(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC2 && i + 1 < utf8.size()) {
      out += static_cast<char16_t>(static_cast<unsigned char>(utf8[++i]));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// One equation per line of bench/data/equations.sorn.txt.
inline const std::vector<std::u16string>& Corpus() {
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

// The size of the report as sorn-cli and the window show it: UTF-8 bytes of every line and its line end.
inline std::size_t ReportBytes(const SolveOutcome& outcome) {
  std::size_t bytes = 0;
  for (const std::u16string& line : outcome.ReportLines) {
    for (const char16_t c : line) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    bytes += 1;
  }
  return bytes;
}

inline std::u16string Join(std::initializer_list<std::u16string_view> pieces) {
  std::u16string out;
  for (const std::u16string_view piece : pieces) out += piece;
  return out;
}

inline std::u16string Repeat(std::u16string_view piece, std::size_t n) {
  std::u16string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

// The scaling families, each of size n.
inline std::u16string SumOfOnes(std::size_t n) { return Join({u"x=1", Repeat(u"+1", n - 1)}); }       // x=1+1+…+1
inline std::u16string MovedOperands(std::size_t n) { return Join({u"x", Repeat(u"-1", n), u"=1"}); }  // x-1-…-1=1
inline std::u16string ProductChain(std::size_t n) { return Join({u"x", Repeat(u"\u00B72", n), u"=8"}); }
inline std::u16string NestedLayers(std::size_t n) {  // ((((x+1)·2)+1)·2 …)=5, n layers
  std::u16string side = Repeat(u"(", n) + u'x';
  for (std::size_t i = 0; i < n; ++i) side += i % 2 == 0 ? u"+1)" : u"\u00B72)";
  return side + u"=5";
}
inline std::u16string SumOfProducts(std::size_t n) { return Join({u"x=(2\u00B73)", Repeat(u"+(2\u00B73)", n - 1)}); }
inline std::u16string LongNumber(std::size_t n) { return Join({u"x=", std::u16string(n, u'7')}); }

struct Family {
  const char* Name;
  std::u16string (*Make)(std::size_t);
};
inline constexpr Family kFamilies[] = {{"SumOfOnes", SumOfOnes},         {"MovedOperands", MovedOperands},
                                       {"ProductChain", ProductChain},   {"NestedLayers", NestedLayers},
                                       {"SumOfProducts", SumOfProducts}, {"LongNumber", LongNumber}};
inline constexpr std::size_t kFamilySizes[] = {250, 500, 1000, 2000, 4000};

// Very large inputs: each must get its outcome quickly, whatever it is.
inline std::u16string DigitsOnly(std::size_t n) { return std::u16string(n, u'5'); }
inline std::u16string OperationsOnly(std::size_t n) { return Repeat(u"+", n); }
inline std::u16string NestedParentheses(std::size_t n) { return Join({Repeat(u"(", n), u"x", Repeat(u")", n), u"=1"}); }
inline std::u16string BigNumber(std::size_t n) { return Join({u"x=", std::u16string(n, u'9'), u"+1"}); }
inline std::u16string Blanks(std::size_t n) { return Join({std::u16string(n, u' '), u"x=1"}); }

}  // namespace sorn::bench
