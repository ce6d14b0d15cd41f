// Solve on arbitrary UTF-16 text: the first byte picks ShowOptionalSigns (bit 0) and Steps (bit 1), each further pair
// of bytes is one code unit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "report_layout.h"
#include "sorn/solve.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  sorn::SolveRequest request;
  request.ShowOptionalSigns = (data[0] & 1) != 0;
  request.Steps = (data[0] & 2) != 0;
  for (std::size_t i = 1; i + 1 < size; i += 2) {
    request.Text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const sorn::SolveOutcome outcome = sorn::Solve(request);
  if (auto problem = sorn::OutcomeProblem(request, outcome)) {
    std::fprintf(stderr, "broken promise: %s\n", problem->c_str());
    std::abort();
  }
  const sorn::SolveOutcome again = sorn::Solve(request);
  if (again.Kind != outcome.Kind || again.Text != outcome.Text || again.ReportLines != outcome.ReportLines ||
      again.At != outcome.At) {
    std::fprintf(stderr, "the same request gave another outcome\n");
    std::abort();
  }
  return 0;
}
