// The steps as data: the kind and caption of each line of a report's top part, in step with the lines the report
// keeps, with their MathML; the caption table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equation_generator.h"
#include "mathml_check.h"
#include "report_lines.h"
#include "sorn/solve.h"
#include "step_captions.h"
#include "test_text.h"

namespace sorn {
namespace {

// Sets the fields by name so that Steps is on. The signs flag defaults to the plain notation.
SolveOutcome SolveWithSteps(std::u16string_view equation, bool signs = false) {
  SolveRequest request;
  request.Text = equation;
  request.ShowOptionalSigns = signs;
  request.Steps = true;
  return Solve(request);
}

// The lines under a heading of the report's top part, up to the next blank line.
std::vector<std::u16string> LinesUnder(const std::vector<std::u16string>& report, std::u16string_view heading) {
  // Skips to the heading, then collects lines until a blank line or the end. If the heading is
  // missing, i passes the end and an empty list comes back.
  std::vector<std::u16string> lines;
  std::size_t i = 0;
  while (i < report.size() && report[i] != heading) ++i;
  for (++i; i < report.size() && !report[i].empty(); ++i) lines.push_back(report[i]);
  return lines;
}

// One expected step: its kind, the line the report shows for it, and its caption.
struct ExpectedStep {
  StepKind kind;
  std::u16string_view line;
  std::u16string_view caption;
};

// skaping lists the expected forming steps in report order, one for each line under the forming
// heading.
struct StepsCase {
  const char* name;
  std::u16string_view equation;
  bool signs;
  std::vector<ExpectedStep> skaping;
};

// Each case shows one kind of forming step. A sum caption names each moved operand with its signs,
// and the operation named depends on those signs: two minus operands give one kind, and a mix of
// signs names both. "5=x" has no first-line step; the swap is its only line. "x+-(-3)=5" starts
// from "x+--3=5", and its double sign is merged in a step of its own. In the signed notation, each
// merge of two signs is a separate line.
TEST(Steps, FormingStepsSayWhatEachLineDid) {
  const StepsCase cases[] = {
      {"sum",
       u"3+x=8:2",
       false,
       {{StepKind::FirstLine, u"3+x=8:2", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"x=(8:2)-3", u"Flytt +3 over: fr\u00E5trekkjing p\u00E5 begge sider."}}},
      {"two moved operands",
       u"x-2-3=1",
       false,
       {{StepKind::FirstLine, u"x-2-3=1", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"x=1+2+3", u"Flytt -2 og -3 over: tilleggjing p\u00E5 begge sider."}}},
      {"mixed sum",
       u"x+2-3=1",
       false,
       {{StepKind::FirstLine, u"x+2-3=1", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"x=1-2+3", u"Flytt +2 og -3 over: tilleggjing og fr\u00E5trekkjing p\u00E5 begge sider."}}},
      {"product, quotient and a minus",
       u"10-(2\u00B7x)=4",
       false,
       {{StepKind::FirstLine, u"10-(2\u00B7x)=4", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"-(2\u00B7x)=4-10", u"Flytt +10 over: fr\u00E5trekkjing p\u00E5 begge sider."},
        {StepKind::Product, u"-x=(4-10):2", u"Flytt \u00B72 over: deling p\u00E5 begge sider."},
        {StepKind::MinusMoved, u"x=-((4-10):2)", u"Flytt ejomet - fr\u00E5 x over til det andre halvsornet."}}},
      {"quotient",
       u"x:2=5",
       false,
       {{StepKind::FirstLine, u"x:2=5", u"Sornet som skapinga byrjar med."},
        {StepKind::Quotient, u"x=5\u00B72", u"Flytt :2 over: gonging p\u00E5 begge sider."}}},
      {"x as divisor",
       u"12:x=4",
       false,
       {{StepKind::FirstLine, u"12:x=4", u"Sornet som skapinga byrjar med."},
        {StepKind::Divisor, u"x=12:4", u"Byt om x og halvsornet: 12 delt p\u00E5 halvsornet gjev x."}}},
      {"power",
       u"x/2=9",
       false,
       {{StepKind::FirstLine, u"x/2=9", u"Sornet som skapinga byrjar med."},
        {StepKind::Power, u"x=9\\2", u"Flytt /2 over: nedh\u00F8gjing p\u00E5 begge sider."}}},
      {"root, a compound operand",
       u"x\\(1+1)=3",
       false,
       {{StepKind::FirstLine, u"x\\(1+1)=3", u"Sornet som skapinga byrjar med."},
        {StepKind::Root, u"x=3/(1+1)", u"Flytt \\(1+1) over: opph\u00F8gjing p\u00E5 begge sider."}}},
      {"sides swapped",
       u"5=-x",
       false,
       {{StepKind::FirstLine, u"5=-x", u"Sornet som skapinga byrjar med."},
        {StepKind::SidesSwapped, u"-x=5", u"Byt om halvsorna, s\u00E5 x st\u00E5r til venstre."},
        {StepKind::MinusMoved, u"x=-5", u"Flytt ejomet - fr\u00E5 x over til det andre halvsornet."}}},
      {"three factors",
       u"x\u00B72\u00B73=12",
       false,
       {{StepKind::FirstLine, u"x\u00B72\u00B73=12", u"Sornet som skapinga byrjar med."},
        {StepKind::Product, u"x=12:(2\u00B73)", u"Flytt \u00B72 og \u00B73 over: deling p\u00E5 begge sider."}}},
      {"three-operand quotient",
       u"x:2:3=1",
       false,
       {{StepKind::FirstLine, u"x:2:3=1", u"Sornet som skapinga byrjar med."},
        {StepKind::Quotient, u"x=1\u00B72\u00B73", u"Flytt :2 og :3 over: gonging p\u00E5 begge sider."}}},
      {"three-operand power",
       u"x/2/3=64",
       false,
       {{StepKind::FirstLine, u"x/2/3=64", u"Sornet som skapinga byrjar med."},
        {StepKind::Power, u"x=(64\\3)\\2", u"Flytt /2 og /3 over: nedh\u00F8gjing p\u00E5 begge sider."}}},
      {"x a later divisor",
       u"2:3:x=1",
       false,
       {{StepKind::FirstLine, u"2:3:x=1", u"Sornet som skapinga byrjar med."},
        {StepKind::Divisor, u"x=(2:3):1", u"Byt om x og halvsornet: (2:3) delt p\u00E5 halvsornet gjev x."}}},
      {"a double-sign operand",
       u"x+-(-3)=5",
       false,
       {{StepKind::FirstLine, u"x+--3=5", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"x=5---3", u"Flytt +--3 over: fr\u00E5trekkjing p\u00E5 begge sider."},
        {StepKind::SignRemoval, u"x=5-3", u"Sl\u00E5 saman to ejom: -- vert +."}}},
      {"x alone on the right",
       u"5=x",
       false,
       {{StepKind::SidesSwapped, u"x=5", u"Byt om halvsorna, s\u00E5 x st\u00E5r til venstre."}}},
      {"signed: every sign removal is a line",
       u"3+x=5",
       true,
       {{StepKind::FirstLine, u"+(+(3)++(x))=+(5)", u"Sornet som skapinga byrjar med."},
        {StepKind::Sum, u"+++(x)=+(+(5)-++(3))", u"Flytt ++(3) over: fr\u00E5trekkjing p\u00E5 begge sider."},
        {StepKind::SignRemoval, u"++(x)=+(+(5)-++(3))", u"Sl\u00E5 saman to ejom: ++ vert +."},
        {StepKind::SignRemoval, u"+(x)=+(+(5)-++(3))", u"Sl\u00E5 saman to ejom: ++ vert +."},
        {StepKind::SignRemoval, u"+(x)=+(+(5)-+(3))", u"Sl\u00E5 saman to ejom: ++ vert +."}}},
  };
  // The step count is asserted first, so indexing both vectors below stays in range.
  for (const StepsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolveOutcome outcome = SolveWithSteps(c.equation, c.signs);
    ASSERT_EQ(outcome.Kind, OutcomeKind::Reported) << Utf8(outcome.Text);
    ASSERT_EQ(outcome.Steps.Skaping.size(), c.skaping.size());
    for (std::size_t i = 0; i < c.skaping.size(); ++i) {
      SCOPED_TRACE(i);
      // Kinds are compared through their names so that a mismatch prints readable text rather than
      // enum values.
      EXPECT_EQ(StepKindName(outcome.Steps.Skaping[i].Kind), std::string(StepKindName(c.skaping[i].kind)));
      EXPECT_EQ(Utf8(outcome.Steps.Skaping[i].Line), Utf8(c.skaping[i].line));
      EXPECT_EQ(Utf8(outcome.Steps.Skaping[i].Caption), Utf8(c.skaping[i].caption));
    }
  }
}

TEST(Steps, CalculationStepsNameTheOperationWorkedOut) {
  const SolveOutcome outcome = SolveWithSteps(u"10-(2\u00B7x)=4");
  ASSERT_EQ(outcome.Kind, OutcomeKind::Reported);
  const std::vector<ExpectedStep> expected = {
      {StepKind::Unknown, u"x=", u"Rekn ut halvsornet utan x."},
      {StepKind::NumberSide, u"-((4-10):2)=", u"Halvsornet som skal reknast ut."},
      {StepKind::Operation, u"-(-6:2)=", u"Fr\u00E5trekkjing: 4 - 10 = -6."},
      {StepKind::Operation, u"--3=", u"Deling: -6 : 2 = -3."},
      {StepKind::SignRemoval, u"3", u"Sl\u00E5 saman to ejom: -- vert +."},
  };
  ASSERT_EQ(outcome.Steps.Rekning.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outcome.Steps.Rekning[i].Kind, expected[i].kind);
    EXPECT_EQ(Utf8(outcome.Steps.Rekning[i].Line), Utf8(expected[i].line));
    EXPECT_EQ(Utf8(outcome.Steps.Rekning[i].Caption), Utf8(expected[i].caption));
  }
  // Index 3 is the division step. Its operation, operands and result are also checked as data, not
  // only through the caption.
  const Step& operation = outcome.Steps.Rekning[3];
  EXPECT_EQ(operation.Operation, u':');
  EXPECT_EQ(operation.Operands, (std::vector<std::u16string>{u"-6", u"2"}));
  EXPECT_EQ(operation.Result, u"-3");
  EXPECT_EQ(Utf8(outcome.Steps.Utfall.Line), "x=3");
  EXPECT_EQ(Utf8(outcome.Steps.Utfall.Result), "3");
  EXPECT_EQ(Utf8(outcome.Steps.Utfall.Caption), "Utfall: x = 3.");
}

// Without the Steps flag the step lists stay empty. A refused equation gets no steps even when
// they are asked for.
TEST(Steps, OnlyWhenAskedAndOnlyForReports) {
  EXPECT_TRUE(Solve({u"3+x=5", false}).Steps.Skaping.empty());
  const SolveOutcome refused = SolveWithSteps(u"x=1.2.3");
  EXPECT_EQ(refused.Kind, OutcomeKind::Refused);
  EXPECT_TRUE(refused.Steps.Skaping.empty());
  EXPECT_TRUE(refused.Steps.Rekning.empty());
}

// Over generated equations in both notations: one step for each line under "Skaping:" and "Rekning:", holding that
// line, a caption, and MathML that is well-formed and shows the line's numbers and operations in order; the report
// is the same as without the steps.
TEST(Steps, InStepWithTheReportsOfGeneratedEquationsAndTheCorpus) {
  // The fixed seed gives the same generated equations on every run. At least 100 corpus equations
  // plus 1500 generated ones are each solved in both notations.
  testing_support::EquationGenerator generator(0x57E95u);
  std::vector<std::u16string> equations = testing_support::CorpusEquations();
  ASSERT_GE(equations.size(), 100U);
  for (int k = 0; k < 1500; ++k) equations.push_back(generator.Next(3, 4));
  int reported = 0;
  for (const std::u16string& equation : equations) {
    for (const bool signs : {false, true}) {
      const SolveOutcome outcome = SolveWithSteps(equation, signs);
      if (outcome.Kind != OutcomeKind::Reported) continue;
      ++reported;
      SCOPED_TRACE(Utf8(equation) + (signs ? " signed" : " plain"));
      // Asking for steps must not change the report: the lines must match a solve without steps.
      ASSERT_EQ(outcome.ReportLines, Solve({equation, signs}).ReportLines);
      // An ASSERT inside this lambda only returns from the lambda. A size mismatch skips that
      // part's line checks, but the checks of the other part still run.
      const auto check = [](const std::vector<Step>& steps, const std::vector<std::u16string>& lines) {
        ASSERT_EQ(steps.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
          EXPECT_EQ(Utf8(steps[i].Line), Utf8(lines[i]));
          EXPECT_FALSE(steps[i].Caption.empty());
          // A finished caption must hold no "{".
          EXPECT_EQ(steps[i].Caption.find(u'{'), std::u16string::npos) << Utf8(steps[i].Caption);
          const testing_support::MathCheck math = testing_support::CheckMathML(steps[i].MathML);
          EXPECT_EQ(math.Error, "") << Utf8(steps[i].Line);
          // The MathML must be well-formed and show the same numbers and operations, in the same
          // order, as the report line.
          EXPECT_EQ(math.Tokens, testing_support::ShownTokens(lines[i])) << Utf8(steps[i].Line);
        }
      };
      check(outcome.Steps.Skaping, LinesUnder(outcome.ReportLines, u"Skaping:"));
      check(outcome.Steps.Rekning, LinesUnder(outcome.ReportLines, u"Rekning:"));
      // at(0) throws when nothing follows the result heading, so a missing result line fails the
      // test instead of reading out of range.
      EXPECT_EQ(outcome.Steps.Utfall.Line, LinesUnder(outcome.ReportLines, u"Utfall:").at(0));
      EXPECT_EQ(outcome.Steps.Rekning.front().Kind, StepKind::Unknown);
    }
  }
  // Guards against passing by skipping: more than 1000 reported outcomes must have been checked
  // across both notations.
  EXPECT_GT(reported, 1000);
}

// Walks every kind from 0 up to StepKind::Result and asks for a template and a name for each.
TEST(Steps, EveryKindHasACaptionTemplate) {
  for (int k = 0; k <= static_cast<int>(StepKind::Result); ++k) {
    const auto kind = static_cast<StepKind>(k);
    SCOPED_TRACE(StepKindName(kind));
    EXPECT_FALSE(CaptionTemplate(kind).empty());
    EXPECT_NE(std::string(StepKindName(kind)), "");
  }
  Step step;
  step.Kind = StepKind::Operation;
  step.Operands = {u"2", u"3"};
  // CaptionOf only formats the step's fields. The result "5" is shown as given for every
  // operation, even where 2 and 3 do not give 5.
  for (const auto& [operation, caption] :
       std::vector<std::pair<char16_t, std::u16string_view>>{{u'+', u"Tilleggjing: 2 + 3 = 5."},
                                                             {u'-', u"Fr\u00E5trekkjing: 2 - 3 = 5."},
                                                             {u'\u00B7', u"Gonging: 2 \u00B7 3 = 5."},
                                                             {u':', u"Deling: 2 : 3 = 5."},
                                                             {u'/', u"Opph\u00F8gjing: 2 / 3 = 5."},
                                                             {u'\\', u"Nedh\u00F8gjing: 2 \\ 3 = 5."}}) {
    step.Operation = operation;
    step.Result = u"5";
    EXPECT_EQ(Utf8(CaptionOf(step)), Utf8(caption));
  }
}

}  // namespace
}  // namespace sorn
