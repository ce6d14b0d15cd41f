// The expression lines of real reports, for the tests of expression trees and their MathML: the top part of each
// report (before "Oppløysing:") less its headings and blank lines, from Solve in both notations.
#pragma once

#include <utf8.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "equation_generator.h"
#include "sorn/solve.h"

namespace sorn::testing_support {

// The expression lines of one report, in order.
inline std::vector<std::u16string> ExpressionLinesOf(const std::vector<std::u16string>& report) {
  std::vector<std::u16string> lines;
  for (const std::u16string& line : report) {
    if (line == u"Oppl\u00F8ysing:") break;
    if (line.empty() || line == u"Sorn:" || line == u"Skaping:" || line == u"Rekning:" || line == u"Utfall:") continue;
    lines.push_back(line);
  }
  return lines;
}

// Equations whose reports hold numbers in exponent form: 1E15, 1.5E-5, and results of those.
inline const std::vector<std::u16string>& ExponentEquations() {
  static const std::vector<std::u16string> equations = {
      u"x=10/15",         u"x=10/15\u00B72-3", u"x=3:200000",   u"x=3:200000+1", u"2\u00B7x=1:100000",
      u"x=(1:10/4931):3", u"x-10/17=2",        u"x=-(10/16):7", u"x:2=10/20",    u"x=(1:7)/3000",
  };
  return equations;
}

struct ReportSample {
  std::vector<std::u16string> Lines;  // every expression line of every report, in order
  std::size_t Reports = 0;            // how many reports they come from
};

// The equations of bench/data/equations.sorn.txt, one a line.
inline std::vector<std::u16string> CorpusEquations() {
  std::ifstream in(SORN_TEST_DATA_DIR "/../../bench/data/equations.sorn.txt");
  std::vector<std::u16string> equations;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) equations.push_back(utf8::utf8to16(line));
  }
  return equations;
}

// The expression lines of the reports of `generated` equations of the generator (a third of them with deeper
// nesting and longer layers), of the corpus and of ExponentEquations, each solved with and without the optional
// signs. Equations that the checks refuse or whose arithmetic fails give no report and no lines.
inline ReportSample SampleReportLines(std::size_t generated) {
  std::vector<std::u16string> equations = CorpusEquations();
  equations.insert(equations.end(), ExponentEquations().begin(), ExponentEquations().end());
  EquationGenerator generator(20240611);
  for (std::size_t i = 0; i < generated; ++i) {
    equations.push_back(i % 3 == 0 ? generator.Next(6, 6) : generator.Next());
  }
  ReportSample sample;
  for (const std::u16string& equation : equations) {
    for (const bool signs : {false, true}) {
      const SolveOutcome outcome = Solve({equation, signs});
      if (outcome.Kind != OutcomeKind::Reported) continue;
      ++sample.Reports;
      for (std::u16string& line : ExpressionLinesOf(outcome.ReportLines)) sample.Lines.push_back(std::move(line));
    }
  }
  return sample;
}

}  // namespace sorn::testing_support
