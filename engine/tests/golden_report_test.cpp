// Whole runs of Solve against reports worked out by hand, one fixture per equation and mode.
// The fixtures and their format are described in tests/data/reports/README.md.
#include <gtest/gtest.h>
#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sorn/solve.h"

namespace sorn {
namespace {

namespace fs = std::filesystem;

// Each fixture path is built from this folder, the "reports" subfolder of SORN_TEST_DATA_DIR.
const fs::path kReportsDir = fs::path(SORN_TEST_DATA_DIR) / "reports";

// One test parameter: a fixture plus the mode to solve it in. Each fixture name yields two of
// these.
struct GoldenCase {
  std::string name;  // the fixture's base name
  // Passed straight to Solve. It also picks the expected file, NAME.signed.txt when true and
  // NAME.plain.txt when false.
  bool showOptionalSigns = false;
};

// The same word names the expected file and ends the test name. For fixture "sum" in signed mode
// this gives "sum.signed.txt" and the test "sum_signed".
std::string ModeSuffix(bool showOptionalSigns) { return showOptionalSigns ? "signed" : "plain"; }

// GoogleTest calls this to show the parameter in failure output, as "sum.plain" for example.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name << "." << ModeSuffix(c.showOptionalSigns); }

// Every NAME.txt of the folder, in name order, once in each mode.
std::vector<GoldenCase> FindGoldenCases() {
  std::vector<std::string> names;
  // With the error_code form, a missing or unreadable folder ends the loop with no entries instead
  // of throwing while the suite registers. In that case no cases are produced.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kReportsDir, error)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string stem = entry.path().stem().string();
    // Expected reports are also .txt files, but their stems end in the mode. "sum.plain.txt" has
    // the stem "sum.plain", so it is skipped, and only equation files give names.
    if (stem.ends_with(".signed") || stem.ends_with(".plain")) continue;
    names.push_back(stem);
  }
  // Directory order is unspecified, so sorting fixes the order and naming of the cases from run to
  // run.
  std::sort(names.begin(), names.end());
  std::vector<GoldenCase> cases;
  for (const std::string& name : names) {
    // Signed mode comes first for each name, then plain.
    cases.push_back({name, true});
    cases.push_back({name, false});
  }
  return cases;
}

// The lines of a UTF-8 file whose every line ends with LF. Fails the test on a missing file, a CR or a last line
// without LF.
std::vector<std::string> ReadLines(const fs::path& path) {
  // Binary mode keeps any CR in the text so the check below can see it.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string text = buffer.str();
  // ADD_FAILURE does not stop the test, so the lines are still split and returned after any of
  // these checks fails.
  if (!utf8::is_valid(text.begin(), text.end())) ADD_FAILURE() << path << " is not valid UTF-8";
  if (text.find('\r') != std::string::npos) ADD_FAILURE() << path << " holds a CR";
  if (!text.empty() && text.back() != '\n') ADD_FAILURE() << path << " does not end with a line break";
  std::vector<std::string> lines;
  std::size_t begin = 0;
  // Only text ending in LF becomes a line. "a\nb\n" gives {"a", "b"}, "a\n\n" gives {"a", ""}, an
  // empty file gives none, and any text after the last LF is dropped.
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

// Every enumerator returns inside the switch. "?" covers a value outside the three.
const char* KindName(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::Refused:
      return "Refused";
    case OutcomeKind::Failed:
      return "Failed";
    case OutcomeKind::Reported:
      return "Reported";
  }
  return "?";
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesTheHandWorkedReport) {
  const GoldenCase& c = GetParam();
  // Only the first line of the equation file is used.
  const std::vector<std::string> equation = ReadLines(kReportsDir / (c.name + ".txt"));
  const std::vector<std::string> expected =
      ReadLines(kReportsDir / (c.name + "." + ModeSuffix(c.showOptionalSigns) + ".txt"));
  // These assertions stop the test when ReadLines returned nothing, whether from a missing file or
  // an empty one, before front() or indexing would be reached.
  ASSERT_FALSE(equation.empty()) << c.name << ".txt has no equation line";
  ASSERT_FALSE(expected.empty()) << "no expected report for " << c.name;

  const SolveOutcome outcome = Solve({utf8::utf8to16(equation.front()), c.showOptionalSigns});
  // Any other outcome ends the test and shows the kind and Solve's text.
  ASSERT_EQ(outcome.Kind, OutcomeKind::Reported)
      << equation.front() << " ended " << KindName(outcome.Kind) << ": " << utf8::utf16to8(outcome.Text);

  std::vector<std::string> received;
  for (const std::u16string& line : outcome.ReportLines) received.push_back(utf8::utf16to8(line));
  // Only lines present in both lists are compared. first is the index of the first difference, or
  // common when all of them match. With 5 lines expected and 3 received, all matching, common and
  // first are both 3.
  const std::size_t common = std::min(expected.size(), received.size());
  const std::size_t first = static_cast<std::size_t>(
      std::mismatch(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(common), received.begin()).first -
      expected.begin());
  // A mismatch inside the shared lines is reported at that one line only. Later lines are not
  // compared.
  if (first < common) {
    ADD_FAILURE() << equation.front() << ": line " << first + 1 << " differs\n  expected: " << expected[first]
                  << "\n  received: " << received[first];
  } else if (expected.size() != received.size()) {
    const bool missing = received.size() < expected.size();
    ADD_FAILURE() << equation.front() << ": " << expected.size() << " lines expected, " << received.size()
                  << " received; line " << common + 1 << (missing ? " expected: " : " received: ")
                  << (missing ? expected[common] : received[common]);
  }
}

// Each fixture name and mode are joined into the test name, for example sum_signed. GoogleTest
// accepts only letters, digits and underscores there, so fixture base names must keep to those.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenReport, ::testing::ValuesIn(FindGoldenCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           return info.param.name + "_" + ModeSuffix(info.param.showOptionalSigns);
                         });

}  // namespace
}  // namespace sorn
