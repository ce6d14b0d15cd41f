#include "sorn/solve.h"

#include <cassert>
#include <exception>
#include <new>
#include <optional>

#include "breakdown.h"
#include "calculation.h"
#include "forming.h"
#include "input_rules.h"
#include "layer_rules.h"
#include "messages.h"
#include "normal_form.h"
#include "report.h"
#include "step_recorder.h"

namespace sorn {

namespace {

SolveOutcome Refused(Rule rule) { return {OutcomeKind::Refused, std::u16string(MessageOf(rule)), {}, {}}; }

SolveOutcome Failed(std::u16string text) { return {OutcomeKind::Failed, std::move(text), {}, {}}; }

// The forming and calculation steps hand their lists to the report's top part item by item, which simplifies each
// line as it comes: no list is held whole, and no line longer than the report needs it.
SolveOutcome Run(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  if (auto broken = CheckWholeEquation(equation)) return Refused(*broken);
  if (auto broken = CheckSideRules(equation)) return Refused(*broken);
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
  std::size_t bytes = top.Bytes();  // the top part is measured as its lines are kept
  std::vector<std::u16string> lines = std::move(top).TakeLines();
  ReportSteps steps;
  if (recorder) steps = recorder->Finish(lines.back(), calculation.UtfallText);
  const std::size_t topLines = lines.size();
  AppendBreakdownPart(lines, std::move(breakdown), forming.Skapingar, calculation.Rekningar);
  for (std::size_t k = topLines; k < lines.size(); ++k) bytes += LineBytes(lines[k]);
  assert(bytes == ReportBytes(lines));
  if (bytes > request.MaxReportBytes) return Failed(ReportTooLargeText(request.MaxReportBytes));
  return {OutcomeKind::Reported, {}, std::move(lines), std::move(steps)};
}

}  // namespace

// The stages end a run early by throwing Refusal or Failure; anything else thrown is a broken promise of the engine
// and ends the run as Failed too. Running out of memory unwinds the run, which frees what it held, so the few
// bytes of the outcome's text can then be had.
SolveOutcome Solve(const SolveRequest& request) noexcept {
  try {
    try {
      return Run(request);
    } catch (const Refusal& refusal) {
      return Refused(refusal.rule);
    } catch (const Failure& failure) {
      return Failed(failure.Text);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& error) {
      return Failed(InternalErrorText(error.what()));
    } catch (...) {
      return Failed(InternalErrorText("unknown exception"));
    }
  } catch (...) {  // std::bad_alloc, here or while the text of another outcome was made
    return Failed(std::u16string(OutOfMemoryText));
  }
}

}  // namespace sorn
