// A whole run with the reference routines of every stage.
#include "input_rules.h"
#include "normal_form.h"
#include "reference.h"

namespace sorn::reference {

namespace {

// Builds the Refused outcome for a broken rule: the rule's message is its text, and the last two
// fields stay empty.
SolveOutcome Refused(Rule rule) { return {OutcomeKind::Refused, std::u16string(MessageOf(rule)), {}, {}}; }

}  // namespace

SolveOutcome Solve(const SolveRequest& request) {
  const std::u16string equation = RemoveBlanks(request.Text);
  // The whole-equation check and the side check run outside the try block, and their results carry
  // the rule in Code.
  if (auto broken = CheckWholeEquation(equation)) return Refused(broken->Code);
  if (auto broken = CheckSideRules(equation)) return Refused(broken->Code);
  try {
    // From the layer check onward, every stage runs inside the try block, so a Refusal or Failure
    // thrown at any depth becomes an outcome.
    if (auto broken = CheckLayerRules(equation)) return Refused(*broken);
    const std::u16string normalForm = MakeNormalForm(equation);
    Breakdown breakdown = BreakDown(normalForm);
    HashListSink skaping;
    // Forming records its steps into skaping; the calculation then starts from the equation that
    // forming ends with and records into rekning.
    const Forming forming = reference::FormSteps(normalForm, skaping);
    HashListSink rekning;
    const Calculation calculation = reference::CalculateSteps(forming.FinalEquation, rekning);
    return {OutcomeKind::Reported,
            {},
            reference::AssembleReport(normalForm, std::move(breakdown), skaping.List(), forming, rekning.List(),
                                      calculation, request.ShowOptionalSigns),
            {}};
  } catch (const Refusal& refusal) {
    // A Refusal thrown during a stage gives the same Refused outcome as a rule broken during the
    // checks.
    return Refused(refusal.rule);
  } catch (const Failure& failure) {
    // A Failure gives a Failed outcome that carries the failure's own text.
    return {OutcomeKind::Failed, failure.Text, {}, {}};
  }
}

}  // namespace sorn::reference
