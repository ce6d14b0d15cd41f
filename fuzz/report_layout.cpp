/*
 * Checks a Solve outcome against its promises: first what holds for every kind (a span only on a
 * refusal, an uncut value only on a run that did not report and had steps asked), then the rules
 * of its kind. Only a reported run has its ReportLines walked, by a Reader that keeps a cursor and
 * the first failure's text. Each Reader check moves the cursor and returns false on a mismatch, so
 * the && chain stops there and the problem names that line.
 */
#include "report_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "messages.h"

namespace sorn {

namespace {

// Label blocks read by Counts in this order, each line one label followed by a whole number.
constexpr std::array<std::u16string_view, 3> kEjomLabels = {u"Mengde ejom: ", u"Mengde `med`: ", u"Mengde `mot`: "};
constexpr std::array<std::u16string_view, 23> kPartLabels = {u"Mengde kest: ",
                                                             u"Mengde medkest: ",
                                                             u"Mengde motkest: ",
                                                             u"Mengde gjerningar: ",
                                                             u"Mengde tilleggjingar: ",
                                                             u"Mengde fr\u00E5trekkjingar: ",
                                                             u"Mengde gongingar: ",
                                                             u"Mengde delingar: ",
                                                             u"Mengde opph\u00F8gjingar: ",
                                                             u"Mengde nedh\u00F8gjingar: ",
                                                             u"Mengde samanlikningar: ",
                                                             u"Mengde parentesar: ",
                                                             u"Mengde medparentesar: ",
                                                             u"Mengde motparentesar: ",
                                                             u"Mengde lag: ",
                                                             u"Mengde halvsorn: ",
                                                             u"Mengde medhalvsorn: ",
                                                             u"Mengde mothalvsorn: ",
                                                             u"Mengde ekest: ",
                                                             u"Mengde medekest: ",
                                                             u"Mengde motekest: ",
                                                             u"Mengde skapingar: ",
                                                             u"Mengde rekningar: "};
constexpr std::array<std::u16string_view, 6> kLetterLabels = {u"Mengde virkarar: ", u"Mengde lufer: ",
                                                              u"Mengde nufer: ",    u"Mengde vararar: ",
                                                              u"Mengde sufer: ",    u"Mengde kufer: "};

class Reader {
 public:
  // Holds a reference to the lines, which must outlive the Reader; in OutcomeProblem they are the
  // outcome's own ReportLines.
  explicit Reader(const std::vector<std::u16string>& lines) : lines_(lines) {}

  bool Expect(std::u16string_view line) {
    if (i_ >= lines_.size() || lines_[i_] != line) return Fail("expected a line here");
    ++i_;
    return true;
  }
  // Items up to (not including) the line `end`; at least `min` of them, none empty.
  bool Items(std::u16string_view end, std::size_t min) {
    std::size_t count = 0;
    // Stops at `end` without consuming it, or at the last line; a list that runs to the end with
    // no `end` passes here and is caught by the next Expect or AtEnd.
    while (i_ < lines_.size() && lines_[i_] != end) {
      if (lines_[i_].empty()) return Fail("empty list item");
      ++i_;
      ++count;
    }
    if (count < min) return Fail("too few list items");
    return true;
  }
  template <std::size_t N>
  bool Counts(const std::array<std::u16string_view, N>& labels) {
    for (std::u16string_view label : labels) {
      if (i_ >= lines_.size() || !lines_[i_].starts_with(label)) return Fail("count label");
      std::u16string_view digits = std::u16string_view(lines_[i_]).substr(label.size());
      // One leading minus is allowed, then at least one digit and nothing else: "Mengde lag: -3"
      // passes, while "-", "+3" or "3 " after the label fail.
      if (!digits.empty() && digits.front() == u'-') digits.remove_prefix(1);
      if (digits.empty() ||
          !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return Fail("count digits");
      ++i_;
    }
    return true;
  }
  // Short-circuits: at the end it is true without calling Fail; otherwise Fail records the problem
  // and gives false.
  bool AtEnd() { return i_ == lines_.size() || Fail("lines after the last list"); }
  std::optional<std::string> problem;

 private:
  bool Fail(const char* what) {
    problem = std::string(what) + " at line " + std::to_string(i_ + 1);
    return false;
  }
  const std::vector<std::u16string>& lines_;
  std::size_t i_ = 0;
};

bool IsErrorText(std::u16string_view text) {
  if (text == DivisionByZeroText || text == InvalidOperationText || text == OverflowText) return true;
  if (text.starts_with(u"Rapporten vert st\u00F8rre enn ")) return true;  // a report beyond its size limit
  constexpr std::u16string_view kTail = u"' is not a valid floating point value";
  // A quoted value followed by the tail, e.g. "'1e999' is not a valid floating point value"; the
  // length check keeps the tail alone, which begins with its own quote, from passing.
  return text.size() > kTail.size() && text.front() == u'\'' && text.ends_with(kTail);
}

bool IsLead(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrail(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A span points at characters of the text: within it, not empty, beginning and ending with no blank, and
// splitting no surrogate pair.
std::optional<std::string> SpanProblem(std::u16string_view text, const TextSpan& span) {
  // The span is half-open, [Start, End): for "x=1" the span {2, 3} covers "1", while {3, 3} is
  // empty and fails here.
  if (span.Start >= span.End || span.End > text.size()) return "a refusal points outside the text or at nothing";
  if (text[span.Start] == u' ' || text[span.End - 1] == u' ') return "a refusal's span begins or ends with a blank";
  // A trail unit right after a lead unit is the second half of a pair, so a span starting on it
  // would split the character.
  if (span.Start > 0 && IsLead(text[span.Start - 1]) && IsTrail(text[span.Start])) {
    return "a refusal's span begins inside a character";
  }
  if (span.End < text.size() && IsLead(text[span.End - 1]) && IsTrail(text[span.End])) {
    return "a refusal's span ends inside a character";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> OutcomeProblem(const SolveRequest& request, const SolveOutcome& outcome) {
  if (outcome.At && outcome.Kind != OutcomeKind::Refused) return "only a refusal points at a part of the text";
  if (!outcome.Uncut.Empty() && (outcome.Kind == OutcomeKind::Reported || !request.Steps)) {
    return "an uncut value beside a report's steps or without the steps asked";
  }
  switch (outcome.Kind) {
    case OutcomeKind::Refused:
      if (!outcome.ReportLines.empty()) return "a refused run has report lines";
      if (outcome.At) {
        if (auto problem = SpanProblem(request.Text, *outcome.At)) return problem;
      }
      // A refusal's text must equal the Message of some row of RuleTable exactly.
      if (std::none_of(std::begin(RuleTable), std::end(RuleTable),
                       [&](const RuleRow& row) { return row.Message == outcome.Text; }))
        return "a refused run's text is no rule message";
      return std::nullopt;
    case OutcomeKind::Failed:
      if (!outcome.ReportLines.empty()) return "a failed run has report lines";
      if (!IsErrorText(outcome.Text)) return "a failed run's text is no error text";
      return std::nullopt;
    case OutcomeKind::Reported:
      break;
    default:
      return "no outcome kind";
  }
  // Past the switch only reported runs remain, and their content lives wholly in ReportLines.
  if (!outcome.Text.empty()) return "a reported run has a text";
  Reader r(outcome.ReportLines);
  // Sections come in this order, each list non-empty and closed by a blank line. "Lag:" is
  // followed at once by "Halvsorn:", whose two or more items run straight into "Ekest:", since a
  // blank there fails as an empty item.
  const bool ok = r.Expect(u"Sorn:") && r.Items(u"", 1) && r.Expect(u"") && r.Expect(u"Skaping:") && r.Items(u"", 1) &&
                  r.Expect(u"") && r.Expect(u"Rekning:") && r.Items(u"", 1) && r.Expect(u"") && r.Expect(u"Utfall:") &&
                  r.Items(u"", 1) && r.Expect(u"") && r.Expect(u"Oppl\u00F8ysing:") && r.Counts(kEjomLabels) &&
                  r.Expect(u"") && r.Counts(kPartLabels) && r.Expect(u"") && r.Counts(kLetterLabels) && r.Expect(u"") &&
                  r.Expect(u"Kest:") && r.Items(u"", 1) && r.Expect(u"") && r.Expect(u"Gjerningar:") &&
                  r.Items(u"", 1) && r.Expect(u"") && r.Expect(u"Parentesar:") && r.Items(u"", 1) && r.Expect(u"") &&
                  r.Expect(u"Lag:") && r.Expect(u"Halvsorn:") && r.Items(u"Ekest:", 2) && r.Expect(u"Ekest:") &&
                  r.Items(u"", 1) && r.AtEnd();
  if (!ok) return r.problem;
  return std::nullopt;
}

}  // namespace sorn
