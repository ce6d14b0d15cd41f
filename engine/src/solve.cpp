#include "sorn/solve.h"

#include "breakdown.h"
#include "calculation.h"
#include "forming.h"
#include "input_rules.h"
#include "layer_rules.h"
#include "messages.h"
#include "normal_form.h"
#include "report.h"

namespace sorn {

namespace {

SolveOutcome Refused(Rule rule) { return {OutcomeKind::Refused, std::u16string(MessageOf(rule)), {}}; }

}  // namespace

SolveOutcome Solve(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  if (auto broken = CheckWholeEquation(equation)) return Refused(*broken);
  if (auto broken = CheckSideRules(equation)) return Refused(*broken);
  try {
    if (auto broken = CheckLayerRules(equation)) return Refused(*broken);
    const std::u16string normalForm = MakeNormalForm(equation);
    const Breakdown breakdown = BreakDown(normalForm);
    const Forming forming = FormSteps(normalForm);
    const Calculation calculation = CalculateSteps(forming.FinalEquation);
    return {OutcomeKind::Reported, {},
            AssembleReport(normalForm, breakdown, forming, calculation, request.ShowOptionalSigns)};
  } catch (const Refusal& refusal) {
    return Refused(refusal.rule);
  } catch (const Failure& failure) {
    return {OutcomeKind::Failed, failure.Text, {}};
  }
}

}  // namespace sorn
