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
#include "uncut.h"

namespace sorn {

namespace {

SolveOutcome Refused(Rule rule, std::optional<TextSpan> at) {
  return {OutcomeKind::Refused, std::u16string(MessageOf(rule)), {}, {}, at, {}};
}

SolveOutcome Failed(std::u16string text) { return {OutcomeKind::Failed, std::move(text), {}, {}, {}, {}}; }

// The span of a broken rule in the text as typed: the checks read the equation without its blanks, so each of its
// positions is the position of the typed text's non-blank character of that rank.
std::optional<TextSpan> TypedSpan(std::u16string_view typed, const BrokenRule& broken) {
  if (broken.Start == broken.End) return std::nullopt;
  TextSpan span;
  std::size_t rank = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == u' ') continue;
    if (rank == broken.Start) span.Start = i;
    if (rank == broken.End - 1) {
      span.End = i + 1;
      break;
    }
    ++rank;
  }
  return span;
}

// A refusal of the forming or the calculation: a rule about x as an exponent or root index points at the x; a root
// of a negative number is about a value and points nowhere.
SolveOutcome RefusedLate(std::u16string_view typed, Rule rule) {
  if (rule != Rule::UnknownAsExponent && rule != Rule::UnknownAsRootIndex) return Refused(rule, std::nullopt);
  const std::size_t x = typed.find(u'x');  // the checks let through exactly one
  return Refused(rule, TextSpan{x, x + 1});
}

// A run the calculation ended, with x worked out without the cuts where that has a value.
SolveOutcome WithUncut(SolveOutcome outcome, const UncutValue& uncut) {
  outcome.Uncut = NoteForNotReported(uncut);
  return outcome;
}

// The forming and calculation steps hand their lists to the report's top part item by item, which simplifies each
// line as it comes: no list is held whole, and no line longer than the report needs it.
SolveOutcome Run(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  std::optional<BrokenRule> broken = CheckWholeEquation(equation);
  if (!broken) broken = CheckSideRules(equation);
  if (!broken) broken = CheckLayerRules(equation);
  if (broken) return Refused(broken->Code, TypedSpan(request.Text, *broken));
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
  // With the steps, the result without the cuts: worked out before the calculation, which may end the run.
  const std::u16string_view finalEquation = forming.FinalEquation;
  const UncutValue uncut =
      request.Steps ? WorkOutUncut(finalEquation.substr(finalEquation.find(u'=') + 1)) : UncutValue{};
  std::optional<Calculation> worked;
  try {
    worked = CalculateSteps(forming.FinalEquation, top, notes);
  } catch (const Refusal& refusal) {
    return WithUncut(Refused(refusal.rule, std::nullopt), uncut);
  } catch (const Failure& failure) {
    return WithUncut(Failed(failure.Text), uncut);
  }
  const Calculation& calculation = *worked;
  EndTopPart(top, calculation.UtfallText);
  std::size_t bytes = top.Bytes();  // the top part is measured as its lines are kept
  std::vector<std::u16string> lines = std::move(top).TakeLines();
  ReportSteps steps;
  if (recorder) {
    steps = recorder->Finish(lines.back(), calculation.UtfallText);
    steps.Utfall.Uncut = NoteForReported(uncut, steps.Utfall.Result);
  }
  const std::size_t topLines = lines.size();
  AppendBreakdownPart(lines, std::move(breakdown), forming.Skapingar, calculation.Rekningar);
  for (std::size_t k = topLines; k < lines.size(); ++k) bytes += LineBytes(lines[k]);
  assert(bytes == ReportBytes(lines));
  if (bytes > request.MaxReportBytes) return Failed(ReportTooLargeText(request.MaxReportBytes));
  return {OutcomeKind::Reported, {}, std::move(lines), std::move(steps), {}, {}};
}

}  // namespace

// The stages end a run early by throwing Refusal or Failure, and the report's top part by throwing ReportTooLarge;
// anything else thrown is a broken promise of the engine and ends the run as Failed too. Running out of memory
// unwinds the run, which frees what it held, so the few bytes of the outcome's text can then be had.
SolveOutcome Solve(const SolveRequest& request) noexcept {
  try {
    try {
      return Run(request);
    } catch (const Refusal& refusal) {
      return RefusedLate(request.Text, refusal.rule);
    } catch (const Failure& failure) {
      return Failed(failure.Text);
    } catch (const ReportTooLarge& tooLarge) {
      return Failed(ReportTooLargeText(tooLarge.Limit));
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
