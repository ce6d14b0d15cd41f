// Peak memory of one Solve: `sorn_peak_memory FAMILY N` solves one equation of a scaling family (both modes
// when MODE is "both", else with optional signs hidden) and prints the report's bytes and the process's
// maximum resident set size, as one line: family n report_bytes max_rss_bytes.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "families.h"
#include "sorn/solve.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FAMILY N\n", argv[0]);
    return 2;
  }
  const sorn::bench::Family* family = nullptr;
  for (const auto& f : sorn::bench::kFamilies) {
    if (std::strcmp(f.Name, argv[1]) == 0) family = &f;
  }
  if (family == nullptr) {
    std::fprintf(stderr, "unknown family %s\n", argv[1]);
    return 2;
  }
  const std::size_t n = std::strtoul(argv[2], nullptr, 10);
  std::size_t bytes = 0;
  {
    // The whole report, beyond the default size limit.
    const sorn::SolveOutcome outcome = sorn::Solve({family->Make(n), false, SIZE_MAX});
    bytes = sorn::bench::ReportBytes(outcome);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s %zu %zu %ld\n", family->Name, n, bytes, usage.ru_maxrss * 1024L);
  return 0;
}
