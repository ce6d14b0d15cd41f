#include "sorn/solve.h"

#include <optional>

#include "breakdown.h"
#include "calculation.h"
#include "forming.h"
#include "input_rules.h"
#include "layer_rules.h"
#include "literal_solve.h"
#include "messages.h"
#include "normal_form.h"
#include "report.h"
#include "step_recorder.h"

namespace sorn {

namespace {

SolveOutcome Refused(Rule rule) { return {OutcomeKind::Refused, std::u16string(MessageOf(rule)), {}}; }

}  // namespace

// The forming and calculation steps hand their lists to the report's top part item by item, which simplifies each
// line as it comes: no list is held whole, and no line longer than the report needs it.
SolveOutcome Solve(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  if (auto broken = CheckWholeEquation(equation)) return Refused(*broken);
  if (auto broken = CheckSideRules(equation)) return Refused(*broken);
  try {
    if (auto broken = CheckLayerRules(equation)) return Refused(*broken);
    const std::u16string normalForm = MakeNormalForm(equation);
    Breakdown breakdown = BreakDown(normalForm);
    TopPart top(!request.ShowOptionalSigns, request.MaxReportBytes);
    std::optional<StepRecorder> recorder;
    if (request.Steps) {
      recorder.emplace(!request.ShowOptionalSigns);
      top.Record(&*recorder);
    }
    StepRecorder* const notes = recorder ? &*recorder : nullptr;
    BeginTopPart(top, normalForm);
    const Forming forming = FormSteps(normalForm, top, notes);
    BetweenTopLists(top);
    const Calculation calculation = CalculateSteps(forming.FinalEquation, top, notes);
    EndTopPart(top, calculation.UtfallText);
    std::vector<std::u16string> lines = std::move(top).TakeLines();
    ReportSteps steps;
    if (recorder) steps = recorder->Finish(lines.back(), calculation.UtfallText);
    AppendBreakdownPart(lines, std::move(breakdown), forming.Skapingar, calculation.Rekningar);
    if (ReportBytes(lines) > request.MaxReportBytes) {
      return {OutcomeKind::Failed, ReportTooLargeText(request.MaxReportBytes), {}};
    }
    return {OutcomeKind::Reported, {}, std::move(lines), std::move(steps)};
  } catch (const Refusal& refusal) {
    return Refused(refusal.rule);
  } catch (const Failure& failure) {
    return {OutcomeKind::Failed, failure.Text, {}, {}};
  }
}

// Every stage in turn on whole texts, with the literal routines.
SolveOutcome literal::Solve(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  if (auto broken = CheckWholeEquation(equation)) return Refused(*broken);
  if (auto broken = CheckSideRules(equation)) return Refused(*broken);
  try {
    if (auto broken = literal::CheckLayerRules(equation)) return Refused(*broken);
    const std::u16string normalForm = literal::MakeNormalForm(equation);
    const Breakdown breakdown = literal::BreakDown(normalForm);
    const Forming forming = literal::FormSteps(normalForm);
    const Calculation calculation = literal::CalculateSteps(forming.FinalEquation);
    return {OutcomeKind::Reported, {},
            literal::AssembleReport(normalForm, breakdown, forming, calculation, request.ShowOptionalSigns)};
  } catch (const Refusal& refusal) {
    return Refused(refusal.rule);
  } catch (const Failure& failure) {
    return {OutcomeKind::Failed, failure.Text, {}};
  }
}

}  // namespace sorn
