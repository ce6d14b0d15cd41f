// Every outcome keeps the engine's promises: replays the fuzz seeds, the typical equations and every
// input the fuzzers ever found (fuzz/regressions/solve/, in the fuzz input format).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report_layout.h"
#include "sorn/solve.h"

namespace sorn {
namespace {

// A byte of the form 110xxxxx with a byte after it becomes one code unit from their low 5 and 6
// bits, e.g. C2 B7 gives (0x02 << 6) | 0x37 = 0xB7; every other byte, including a lead byte that
// ends the line, becomes one unit as it stands.
std::u16string FromUtf8(const std::string& s) {
  // Seeds hold ASCII and two-byte UTF-8 sequences only ("·", "æøå").
  std::u16string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      out += static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::vector<std::u16string> Lines(const std::string& path) {
  std::ifstream in(path);
  // A missing file fails the test here but still returns an empty list, so the loops that follow
  // run over nothing.
  EXPECT_TRUE(in) << path;
  std::vector<std::u16string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(FromUtf8(line));
  return lines;
}

void ExpectPromisesKept(const SolveRequest& request) {
  const SolveOutcome outcome = Solve(request);
  const auto problem = OutcomeProblem(request, outcome);
  // gtest evaluates the streamed message only when the expectation fails, so *problem is read only
  // when it holds a value.
  EXPECT_FALSE(problem.has_value()) << *problem;
}

TEST(Promises, HoldForSeedsAndTypicalEquations) {
  std::vector<std::u16string> equations = Lines(SORN_FUZZ_DIR "/seeds/solve.txt");
  const auto typical = Lines(SORN_BENCH_DATA_DIR "/equations.sorn.txt");
  equations.insert(equations.end(), typical.begin(), typical.end());
  for (const auto& equation : equations) {
    // Each line is solved four times: with and without optional signs, each first as built and
    // then with Steps on.
    for (bool show : {false, true}) {
      SolveRequest request{equation, show};
      ExpectPromisesKept(request);
      request.Steps = true;
      ExpectPromisesKept(request);
    }
  }
}

TEST(Promises, HoldForEveryFuzzFind) {
  const std::filesystem::path dir = SORN_FUZZ_DIR "/regressions/solve";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no fuzz finds kept";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    SolveRequest request;
    // Same layout as the fuzz target: the first byte gives the two flags, then little-endian byte
    // pairs are code units and a final odd byte is ignored; the unsigned char casts keep a byte of
    // 0x80 or more from sign-extending into the high bits.
    request.ShowOptionalSigns = (bytes[0] & 1) != 0;
    request.Steps = (bytes[0] & 2) != 0;
    for (std::size_t i = 1; i + 1 < bytes.size(); i += 2) {
      request.Text +=
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    SCOPED_TRACE(entry.path().string());
    ExpectPromisesKept(request);
  }
}

}  // namespace
}  // namespace sorn
